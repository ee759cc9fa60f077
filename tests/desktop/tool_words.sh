#!/usr/bin/env bash
# tool_words.sh TOOL SOURCE: every command tarvel-tool's help lists, and every option its usage
# texts name, is described in the manual page tarvel-tool(6) and offered by the bash completion
# (the option after its command and subcommand); both manual pages render without a warning.
# Exits 77 (skipped) where man is missing.
set -euo pipefail
tool="$1"
source_dir="$2"
page="$source_dir/desktop/man/tarvel-tool.6"
completion="$source_dir/desktop/completion/tarvel-tool"
fail() { echo "tool_words: $*" >&2; exit 1; }
command -v man >/dev/null || { echo "tool_words: man is not installed; skipped"; exit 77; }

for manual in "$page" "$source_dir/desktop/man/tarvel-go.6"; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$manual: $warnings"
done
text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)"

# The words the completion offers for the words of a command line, the last one being completed.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tarvel_tool; printf "%s\n" "${COMPREPLY[@]}"' \
    complete "$completion" "$@"
}

commands="$("$tool" --help | sed -n '/^commands:/,$p' | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' | sort -u)"
[ -n "$commands" ] || fail "no commands in tarvel-tool --help"
offered="$(complete_words tarvel-tool '')"
checked=0
for command in $commands; do
  grep -qE "^ +$command( |$)" <<<"$text" || fail "the manual page does not describe '$command'"
  grep -qx "$command" <<<"$offered" || fail "the completion does not offer '$command'"
  # The usage lines of the command: those it prints when given nothing, and its help line.
  usage="$({ "$tool" "$command" 2>&1 || true; "$tool" --help | grep "^  $command "; } \
    | sed -e 's/^usage: //' -e 's/^ *tarvel-tool //' -e 's/^  //' | grep "^$command ")" || continue
  while read -r name sub rest; do
    [[ "$sub" =~ ^[a-z]+$ ]] || { rest="$sub $rest"; sub=""; }
    [ -z "$sub" ] || grep -qE "^ +$name $sub( |$)" <<<"$text" || fail "the manual page does not describe '$name $sub'"
    for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$sub $rest" | sort -u); do
      grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || fail "the manual page lacks $name $sub $option"
      complete_words tarvel-tool "$name" ${sub:+"$sub"} -- | grep -qx -- "$option" \
        || fail "the completion does not offer $option after '$name $sub'"
      checked=$((checked + 1))
    done
  done <<<"$usage"
done
echo "tool_words: $(wc -w <<<"$commands") commands and $checked options are in the manual page and the completion"
