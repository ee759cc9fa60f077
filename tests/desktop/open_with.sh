#!/usr/bin/env bash
# open_with.sh BUILD FIXTURES: installs into a temporary prefix and opens an .sgf and an .mgt
# file the way a file manager does on a double click (gio, through the MIME cache and the
# desktop entry alone); each must start the installed tarvel-go with that file as its argument.
# Exits 77 (skipped) where gio or the virtual X server is missing.
set -euo pipefail
build="$1"
fixtures="$2"

if [ -z "${OPEN_WITH_DISPLAY_READY:-}" ]; then
  for tool in gio xvfb-run xauth update-mime-database update-desktop-database; do
    command -v "$tool" >/dev/null || { echo "open_with: $tool is not installed; skipped"; exit 77; }
  done
  export OPEN_WITH_DISPLAY_READY=1
  exec timeout -k 5 90 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "open_with: $*" >&2; exit 1; }

prefix="$work/prefix"
# (update-mime-database warns that a temporary prefix is not searched: said only on failure.)
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$prefix/share" PATH="$prefix/bin:$PATH"
export QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"

# The pid of the installed tarvel-go started with FILE as its one argument, once it runs.
started_with() {
  local file="$1" deadline=$((SECONDS + 30)) proc
  while ((SECONDS < deadline)); do
    for proc in /proc/[0-9]*; do
      [ "$(readlink "$proc/exe" 2>/dev/null)" = "$prefix/bin/tarvel-go" ] || continue
      if [ "$(tr '\0' '\n' <"$proc/cmdline" | sed -n 2p)" = "$file" ]; then
        echo "${proc#/proc/}"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

for name in "棋谱 一.sgf" "game.mgt"; do
  file="$HOME/$name"
  cp "$fixtures/view/game.sgf" "$file"
  gio open "$file" || fail "gio cannot open $name"
  pid="$(started_with "$file")" || fail "opening $name did not start tarvel-go with it"
  kill "$pid"
  pid=""
done
echo "open_with: .sgf and .mgt files open with the installed tarvel-go"
