#!/usr/bin/env bash
# thumbnail.sh BUILD FIXTURES: installs into a temporary prefix and makes previews of an .sgf and
# an .mgt file the way a file manager does with the installed thumbnailer: its Exec line with %s,
# %i and %o put in (each quoted for the shell), run with the installed programs on the PATH and
# no session (no XDG_RUNTIME_DIR). Each run must succeed silently and leave a PNG whose longer
# side is the size asked for.
set -euo pipefail
build="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "thumbnail: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
entry="$prefix/share/thumbnailers/tarvel-go.thumbnailer"
[ -f "$entry" ] || fail "no $entry"
grep -qx '\[Thumbnailer Entry\]' "$entry" || fail "$entry has no [Thumbnailer Entry] group"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
try_exec="$(sed -n 's/^TryExec=//p' "$entry")"
types="$(sed -n 's/^MimeType=//p' "$entry")"
for type in application/x-go-sgf application/x-tarvel-mgt; do
  [[ ";$types" == *";$type;"* ]] || fail "the thumbnailer does not take $type: $types"
done
export PATH="$prefix/bin:$PATH"
command -v "$try_exec" >/dev/null || fail "TryExec $try_exec is not on the PATH"

# The 32-bit big-endian number at byte offset of file.
be32() {
  local b0 b1 b2 b3
  read -r b0 b1 b2 b3 < <(od -An -tu1 -j"$2" -N4 "$1")
  echo $(((b0 << 24) | (b1 << 16) | (b2 << 8) | b3))
}
quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

mkdir "$work/棋谱 folder" "$work/out"
for name in "game one.sgf" "it's.mgt"; do
  for size in 128 256; do
    input="$work/棋谱 folder/$name"
    output="$work/out/thumbnail-$size.png"
    cp "$fixtures/view/game.sgf" "$input"
    rm -f "$output"
    line="${exec_line//%s/$(quote "$size")}"
    line="${line//%i/$(quote "$input")}"
    line="${line//%o/$(quote "$output")}"
    env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM sh -c "$line" \
      >"$work/stdout" 2>"$work/stderr" || { cat "$work/stderr" >&2; fail "$line failed"; }
    [ ! -s "$work/stderr" ] || { cat "$work/stderr" >&2; fail "$line wrote on stderr"; }
    [ "$(od -An -c -N4 "$output" | tr -d ' ')" = '211PNG' ] || fail "$output is no PNG"
    width="$(be32 "$output" 16)"
    height="$(be32 "$output" 20)"
    [ "$width" -eq "$size" ] && [ "$height" -le "$size" ] && [ "$height" -gt $((size * 9 / 10)) ] \
      || fail "the $size-pixel preview of $name is ${width}x${height}"
  done
done
echo "thumbnail: previews of .sgf and .mgt files as a file manager makes them"
