#!/usr/bin/env bash
# install_check.sh BUILD FIXTURES: `cmake --install BUILD` into a temporary prefix holds exactly
# the files in installed-files.txt (besides the caches it refreshes), the icons have their sizes,
# the record extensions resolve to their types, and the installed tarvel-tool runs both halves.
set -euo pipefail
build="$1"
fixtures="$2"
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

# (update-mime-database warns that a temporary prefix is not searched: said only on failure.)
cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || { cat "$prefix/install.log" >&2; fail "cmake --install failed"; }

# The caches the install refreshes are the desktop's, not ours.
(cd "$prefix" && find . -type f | sed 's|^\./||' | grep -v -E '^share/mime/[^p]|^share/mime/packages/$|mimeinfo\.cache$|icon-theme\.cache$' | sort) \
  > "$prefix/found.txt"
sort "$here/installed-files.txt" > "$prefix/expected.txt"
diff -u "$prefix/expected.txt" <(grep -v '^found.txt$\|^expected.txt$\|^install.log$' "$prefix/found.txt") \
  || fail "the installed files differ from installed-files.txt"

for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/tarvel-go.png"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 ))
  h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$png is ${w}x${h}"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/tarvel-go.svg" || fail "the scalable icon is no SVG"

if command -v update-mime-database >/dev/null; then
  grep -q '^[0-9]*:application/x-tarvel-mgt:\*\.mgt$' "$prefix/share/mime/globs2" || fail ".mgt has no type"
  grep -q '^[0-9]*:application/x-go-sgf:\*\.sgf$' "$prefix/share/mime/globs2" || fail ".sgf has no type"
fi

if command -v update-desktop-database >/dev/null; then
  cache="$prefix/share/applications/mimeinfo.cache"
  for type in application/x-go-sgf application/x-tarvel-mgt; do
    grep -q "^$type=tarvel-go.desktop;$" "$cache" || fail "$type does not open with tarvel-go.desktop"
  done
fi

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$prefix"
"$prefix/bin/tarvel-tool" replay "$fixtures/view/game.sgf" | grep -q '^moves 45$' || fail "installed replay"
"$prefix/bin/tarvel-tool" render "$fixtures/view/game.sgf" "$prefix/board.bmp" >/dev/null 2>&1 \
  || fail "the installed tarvel-tool cannot hand render to its Qt half"
[ -s "$prefix/board.bmp" ] || fail "no picture rendered"
echo "install_check: $(wc -l < "$prefix/expected.txt") files installed as expected"
