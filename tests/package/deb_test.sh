#!/usr/bin/env bash
# The Debian packages made from a build tree install with dpkg, qzm then runs from PATH,
# a door builds on the door library's package, and removing the packages leaves none of
# their files behind. Usage: deb_test.sh BUILD_DIR
#
# dpkg works on a root of the test's own in a temporary directory (--root, with its own
# package database and log), never on the host's: the test needs no root, changes
# nothing outside /tmp, and cannot collide with another dpkg or apt on the machine,
# whose lock is not the one it takes. The package's dependencies are checked for real:
# the private database holds the host's own records of the packages it depends on.
# Exits 77 (skipped) without dpkg, dpkg-dev or cpack.
set -euo pipefail
build=$1
skip() { echo "skipped: $*"; exit 77; }
command -v dpkg >/dev/null && command -v dpkg-shlibdeps >/dev/null || skip "needs dpkg and dpkg-dev"
command -v cpack >/dev/null || skip "needs cpack"
out=$(mktemp -d /tmp/qzm-deb-XXXXXX)
trap 'rm -rf "$out"' EXIT
root=$out/root
admin=$root/var/lib/dpkg

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/quizmere_*.deb)
dpkg-deb --field "$deb" Package Version Depends Maintainer Section
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q 'libc6' || { echo "no dependencies found"; exit 1; }

# The private database: the host's records of each package depended on (the first of
# a set of alternatives), each with an empty file list as it owns no file in this root.
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/available"
needed=$(echo "$depends" | tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/[[:space:]]//g')
# shellcheck disable=SC2086 # one package name a word
dpkg-query -s $needed >"$admin/status" || { echo "a dependency is not installed here"; exit 1; }
for package in $needed; do touch "$admin/info/$package.list"; done

dpkg_in_root() {
  local force=()
  [ "$(id -u)" -eq 0 ] || force=(--force-not-root)
  dpkg "${force[@]}" --root="$root" --log="$out/dpkg.log" "$@"
}

dpkg_in_root -i "$deb"
version=$(env PATH="$root/usr/bin:/usr/bin:/bin" qzm --version)
[ "$version" = "qzm (Quizmere) $(dpkg-deb --field "$deb" Version)" ] || { echo "qzm --version gave: $version"; exit 1; }
files=$(dpkg_in_root -L quizmere | while read -r f; do if [ -f "$root$f" ]; then echo "$f"; fi; done)
echo "$files" | grep -qx /usr/bin/qzm
echo "$files" | grep -qx /usr/share/quizmere/MASTER.DAT
man -w -M "$root/usr/share/man" qzm >/dev/null

# The door library's package beside it: a door builds from what it installed alone, by
# find_package and by pkg-config, and refuses to start without its drop file.
dev=$(ls "$out"/libvantrel-dev_*.deb)
dev_depends=$(dpkg-deb --field "$dev" Depends)
for package in $(echo "$dev_depends" | tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/[[:space:]]//g'); do
  grep -qx "Package: $package" "$admin/status" && continue
  { echo && dpkg-query -s "$package"; } >>"$admin/status" ||
    { echo "$package is not installed here"; exit 1; }
  # A package of one architecture among several keeps its file list as NAME:ARCH.list.
  touch "$admin/info/$(dpkg-query -W -f='${binary:Package}' "$package").list"
done
dpkg_in_root -i "$dev"
examples=$root/usr/share/doc/libvantrel-dev/examples
# The door is compiled as the library was: a sanitized build's archive needs its runtime.
cmake -S "$examples" -B "$out/door" -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_CXX_FLAGS="${QZM_CXXFLAGS:-}" -DCMAKE_EXE_LINKER_FLAGS="${QZM_LDFLAGS:-}" >"$out/door.log" ||
  { cat "$out/door.log"; exit 1; }
cmake --build "$out/door" >>"$out/door.log" || { cat "$out/door.log"; exit 1; }
# shellcheck disable=SC2046 # the flags are words
c++ ${QZM_CXXFLAGS:-} "$examples/hello_caller.cpp" ${QZM_LDFLAGS:-} $(PKG_CONFIG_PATH=$(dirname "$root"/usr/lib/*/pkgconfig/vantrel.pc) pkg-config --cflags --libs vantrel) \
  -o "$out/door/hello_caller_pc"
mkdir "$out/door/run"
printf 'DOOR.SYS\r\nBoard\r\nSam\r\nSysop\r\n' >"$out/door/run/DOOR.CFG"
for door in "$out/door/hello_caller" "$out/door/hello_caller_pc"; do
  "$door" --help | grep -q -- '--drop-file PATH'
  status=0
  (cd "$out/door/run" && "$door" DOOR.CFG --local-console off </dev/null) || status=$?
  [ "$status" -eq 1 ] || { echo "$door without a drop file ended with $status"; exit 1; }
done
# The API reference, its jQuery the system's.
reference=$root/usr/share/doc/libvantrel-dev/reference
grep -q 'vantrel::DoorPrint' "$reference/door__print_8h.html" ||
  { echo "no API reference in $reference"; exit 1; }
[ "$(readlink "$reference/jquery.js")" = ../../../javascript/jquery/jquery.js ] ||
  { echo "the reference's jquery.js is not the system's: $(ls -l "$reference/jquery.js")"; exit 1; }
dev_files=$(dpkg_in_root -L libvantrel-dev | while read -r f; do if [ -f "$root$f" ]; then echo "$f"; fi; done)
dpkg_in_root -r libvantrel-dev
files="$files $dev_files"

dpkg_in_root -r quizmere
left=$(for f in $files; do if [ -e "$root$f" ]; then echo "$f"; fi; done)
[ -z "$left" ] || { echo "left behind after removal:"; echo "$left"; exit 1; }
if dpkg_in_root -s quizmere 2>/dev/null | grep -q '^Status: install ok installed'; then
  echo "still installed"
  exit 1
fi
echo "installed, ran and removed cleanly in $root"
