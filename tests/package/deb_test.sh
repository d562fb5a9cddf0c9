#!/usr/bin/env bash
# The Debian package made from a build tree installs with dpkg, qzm then runs from PATH,
# and removing the package leaves none of its files behind. Usage: deb_test.sh BUILD_DIR
# Exits 77 (skipped) where it cannot run: not root, no dpkg or cpack, or a quizmere
# package that is already installed (it is not this test's to remove).
set -euo pipefail
build=$1
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root to install a package"
command -v dpkg >/dev/null && command -v dpkg-shlibdeps >/dev/null || skip "needs dpkg and dpkg-dev"
command -v cpack >/dev/null || skip "needs cpack"
if dpkg-query -W -f='${Status}' quizmere 2>/dev/null | grep -q 'install ok installed'; then
  skip "a quizmere package is already installed"
fi
out=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then dpkg -r quizmere >/dev/null 2>&1 || true; fi
  rm -rf "$out"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/quizmere_*.deb)
dpkg-deb --field "$deb" Package Version Depends Maintainer Section
dpkg-deb --field "$deb" Depends | grep -q 'libc6' || { echo "no dependencies found"; exit 1; }

dpkg -i "$deb"
installed=1
version=$(env PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin qzm --version)
[ "$version" = "qzm (Quizmere) $(dpkg-deb --field "$deb" Version)" ] || { echo "qzm --version gave: $version"; exit 1; }
files=$(dpkg -L quizmere | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
echo "$files" | grep -qx /usr/bin/qzm
echo "$files" | grep -qx /usr/share/quizmere/MASTER.DAT
man -w qzm >/dev/null

dpkg -r quizmere
installed=0
left=$(for f in $files; do if [ -e "$f" ]; then echo "$f"; fi; done)
[ -z "$left" ] || { echo "left behind after removal:"; echo "$left"; exit 1; }
if dpkg-query -W -f='${Status}' quizmere 2>/dev/null | grep -q 'install ok installed'; then
  echo "still installed"
  exit 1
fi
echo "installed, ran and removed cleanly"
