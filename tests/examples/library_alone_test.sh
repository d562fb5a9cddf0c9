#!/usr/bin/env bash
# A door author's build from the source tree: without the tests the configuration asks
# for no GTest (finding it is switched off and any find_package(GTest) would fail) and
# nothing links libvterm; with the game switched off too, the library and its example
# door build alone. Usage: SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1 work=$2
rm -rf "$work"
no_gtest=(-DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_BUILD_TYPE=Release)

cmake -S "$source" -B "$work/with-game" -G Ninja "${no_gtest[@]}" >"$work.log" 2>&1 ||
  { cat "$work.log"; exit 1; }
if grep -q 'vterm' "$work/with-game/build.ninja"; then
  echo "the build without tests still links libvterm:"
  grep -m 3 'vterm' "$work/with-game/build.ninja"
  exit 1
fi

cmake -S "$source" -B "$work/alone" -G Ninja "${no_gtest[@]}" -DQZM_BUILD_GAME=OFF \
  >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
# A few jobs only: the rest of the suite runs beside it.
cmake --build "$work/alone" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
for target in qzm qzmbank qzmpurge; do
  if [ -e "$work/alone/src/apps/$target" ] || [ -e "$work/alone/tools/qzmbank/$target" ]; then
    echo "the library alone built $target"
    exit 1
  fi
done
test -f "$work/alone/libvantrel.a"
test -x "$work/alone/tools/toptendoor"
rm -rf "$work" "$work.log"
