#!/usr/bin/env bash
# Every header installed under PREFIX/include/vantrel compiles on its own with nothing
# but the installed tree on the include path, and none includes a header of the source
# tree that was not installed (an internal one). Usage: PREFIX CXX SOURCE_DIR
set -euo pipefail
prefix=$(cd "$1" && pwd) cxx=$2 sources=$(cd "$3" && pwd)
include=$prefix/include
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
cd "$include/vantrel"
failed=0
count=0
while IFS= read -r header; do
  count=$((count + 1))
  # Quoted includes name headers by their path below include/ ("vantrel/door/door.h"), as
  # they do below src/ in the tree.
  while IFS= read -r included; do
    if [ ! -f "$include/$included" ]; then
      if [ -f "$sources/$included" ]; then
        echo "$header includes the internal header $included"
      else
        echo "$header includes $included, which is not installed"
      fi
      failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$header")
  if ! "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -Wshadow -Wconversion \
      -Wsign-conversion -Wpedantic -I"$include" \
      -x c++ - <<<"#include <vantrel/$header>" 2>"$errors"; then
    echo "$header does not compile on its own:"
    head -n 20 "$errors"
    failed=1
  fi
done < <(find . -name '*.h' -printf '%P\n' | sort)
[ "$count" -gt 0 ] || { echo "no header installed under $include/vantrel"; exit 1; }
echo "$count installed headers checked"
exit "$failed"
