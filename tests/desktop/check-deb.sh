#!/usr/bin/env bash
# check-deb.sh BUILD: builds the Debian package from BUILD with cpack and checks it: its name, that
# it holds exactly installed-files.txt under /usr, that it depends on the libraries the programs
# link, that its post-install step gives the port capability and survives where setcap fails,
# and that the unpacked tarvel-tool still finds its Qt half.
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "check-deb: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$build/tarvel-go_${version}_amd64.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
[ -f "$deb" ] || fail "no $deb"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/found.txt"
sed 's|^|usr/|' "$here/installed-files.txt" | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/found.txt" || fail "the package's files differ from installed-files.txt"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 libstdc++6; do
  [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done

dpkg-deb -e "$deb" "$work/control"
grep -q 'setcap cap_net_bind_service=+ep /usr/bin/tarvel-go' "$work/control/postinst" || fail "postinst sets no capability"
# Here /usr/bin/tarvel-go is not installed, so setcap fails as it does in a container.
mkdir "$work/fakebin"
printf '#!/bin/sh\nexit 1\n' >"$work/fakebin/setcap" && chmod +x "$work/fakebin/setcap"
PATH="$work/fakebin:$PATH" sh "$work/control/postinst" configure 2>/dev/null || fail "postinst fails when setcap does"

dpkg-deb -x "$deb" "$work/root"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$work/root/usr/bin/tarvel-tool" render \
  "$here/../fixtures/view/game.sgf" "$work/board.bmp" >/dev/null 2>&1 || fail "the packaged tarvel-tool cannot render"
echo "check-deb: $(basename "$deb") holds $(wc -l <"$work/found.txt") files; Depends: $depends"
