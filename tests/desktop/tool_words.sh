#!/usr/bin/env bash
# tool_words.sh TOOL SOURCE: every command and subcommand tarvel-tool --help lists, and every
# option each one's own --help lists, is described in the manual page tarvel-tool(6) and offered
# by the bash completion (the option after its command and subcommand), as are --help and
# --version; both manual pages render without a warning.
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
# (Its output is kept in a variable before grep -q reads it: an early grep would end the writer
# by SIGPIPE, which pipefail takes for a failure.)
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tarvel_tool; printf "%s\n" "${COMPREPLY[@]}"' \
    complete "$completion" "$@"
}

# The commands and subcommands as tarvel-tool --help lists them: "  NAME [SUB] USAGE".
listed="$("$tool" --help | sed -n '/^commands:/,$p' | sed -n 's/^  \([a-z][a-z-]*\)\( [a-z]*\)\?\( .*\|\)$/\1\2/p' | sort -u)"
[ -n "$listed" ] || fail "no commands in tarvel-tool --help"
offered="$(complete_words tarvel-tool '')"
for word in --help --version; do
  grep -qx -- "$word" <<<"$offered" || fail "the completion does not offer $word"
  grep -qE -- "(^|[^a-z-])$word([^a-z-]|$)" <<<"$text" || fail "the manual page lacks $word"
done
grep -q '^EXIT STATUS' <<<"$text" || fail "the manual page has no EXIT STATUS"
checked=0
while read -r name sub; do
  grep -qE "^ +$name${sub:+ $sub}( |$)" <<<"$text" || fail "the manual page does not describe '$name${sub:+ $sub}'"
  grep -qx "$name" <<<"$offered" || fail "the completion does not offer '$name'"
  [ -z "$sub" ] || grep -qx "$sub" <<<"$(complete_words tarvel-tool "$name" '')" \
    || fail "the completion does not offer '$sub' after '$name'"
  # The options its own help lists.
  options="$(complete_words tarvel-tool "$name" ${sub:+"$sub"} --)"
  for option in $("$tool" "$name" ${sub:+"$sub"} --help | sed -n '/^options:/,$p' | grep -oE -- '^  --[a-z][a-z-]*'); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || fail "the manual page lacks $option of '$name $sub'"
    grep -qx -- "$option" <<<"$options" || fail "the completion does not offer $option after '$name $sub'"
    checked=$((checked + 1))
  done
done <<<"$listed"
echo "tool_words: $(wc -l <<<"$listed") commands and $checked options are in the manual page and the completion"
