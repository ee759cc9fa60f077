#!/usr/bin/env bash
# check-deb.sh BUILD: builds the Debian package from BUILD with cpack and checks it: its name, that
# it holds exactly installed-files.txt under /usr (the programs in /usr/games), that it depends on
# the libraries the programs link and recommends GNU Go, that lintian finds no error in it, that it
# installs and its post-install step gives the port capability (and survives where setcap fails),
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
sed -e 's|^bin/|games/|' -e 's|^|usr/|' "$here/installed-files.txt" | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/found.txt" || fail "the package's files differ from installed-files.txt"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 libstdc++6 libicu; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for package in gnugo fonts-wqy-microhei; do
  [[ "$recommends" == *"$package"* ]] || fail "Recommends lacks $package: $recommends"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log" >&2; fail "lintian finds errors in the package"; }
else
  echo "check-deb: lintian is not installed; the package was not linted" >&2
fi

# Installed into a root of its own (the post-install step runs here, with DPKG_ROOT naming it):
# tarvel-go gets the capability where this machine can set one; where setcap fails, as in a
# container, the installation still succeeds.
install_into() {
  local root="$1"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log" >&2; fail "dpkg cannot install the package"; }
}
cp /bin/true "$work/probe"
if command -v getcap >/dev/null && setcap cap_net_bind_service=+ep "$work/probe" 2>/dev/null; then
  install_into "$work/root-cap"
  getcap "$work/root-cap/usr/games/tarvel-go" | grep -q 'cap_net_bind_service=ep' || fail "tarvel-go got no capability"
fi
mkdir "$work/fakebin"
printf '#!/bin/sh\nexit 1\n' >"$work/fakebin/setcap" && chmod +x "$work/fakebin/setcap"
PATH="$work/fakebin:$PATH" install_into "$work/root-nocap"
grep -q 'could not let .* listen on port 800' "$work/dpkg.log" || fail "a failed setcap is not reported"

dpkg-deb -x "$deb" "$work/root"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$work/root/usr/games/tarvel-tool" render \
  "$here/../fixtures/view/game.sgf" "$work/board.bmp" >/dev/null 2>&1 || fail "the packaged tarvel-tool cannot render"
echo "check-deb: $(basename "$deb") holds $(wc -l <"$work/found.txt") files; Depends: $depends"
