#!/usr/bin/env bash
# Builds the example doors against the installed door library only, once as a CMake
# project with find_package(Vantrel) and once by hand with pkg-config, into
# OUT/cmake and OUT/pkg-config.
# Usage: PREFIX LIBDIR EXAMPLES_DIR OUT CXX [CXXFLAGS [LDFLAGS]]
set -euo pipefail
prefix=$1 libdir=$2 examples=$3 out=$4 cxx=$5 cxxflags=${6:-} ldflags=${7:-}
rm -rf "$out"
mkdir -p "$out/pkg-config"
# Warnings as errors here too: an installed header that warns fails a door built so.
warnings="-Wall -Wextra -Werror -Wshadow -Wconversion -Wsign-conversion -Wpedantic"
cmake -S "$examples" -B "$out/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags $warnings" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$out/cmake.log" || { cat "$out/cmake.log"; exit 1; }
cmake --build "$out/cmake"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
pkg-config --exists vantrel || { echo "pkg-config finds no vantrel in $PKG_CONFIG_PATH"; exit 1; }
for door in hello_caller caller_visits toptendoor; do
  # shellcheck disable=SC2086,SC2046 # the flags are words
  "$cxx" $cxxflags $warnings "$examples/$door.cpp" $(pkg-config --cflags --libs vantrel) \
    $ldflags -o "$out/pkg-config/$door"
done
ls "$out"/cmake/{hello_caller,caller_visits,toptendoor} \
  "$out"/pkg-config/{hello_caller,caller_visits,toptendoor}
