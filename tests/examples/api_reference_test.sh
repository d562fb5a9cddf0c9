#!/usr/bin/env bash
# The door library's API reference: Doxygen over the installed headers, in one pass.
# Fails on any warning of Doxygen's (markup, references, a function, class, enumeration
# or alias without a line of its own), listing them; fields and constants without a
# line are only listed, in OUT/undocumented-fields.txt.
# Usage: DOXYFILE OUT
set -euo pipefail
doxyfile=$1 out=$2
command -v doxygen >/dev/null || { echo "no doxygen: scripts/install-deps installs it"; exit 1; }
rm -rf "$out/html" "$out/warnings.txt"
doxygen "$doxyfile"
test -f "$out/html/index.html"

# "include/vantrel/door/door.h:53: warning: Member Door(...) (function) of struct
# vantrel::Door is not documented." becomes "door/door.h:53 Door(...) (function) of
# struct vantrel::Door".
shorten() {
  sed -e 's/^[^:]*include\/vantrel\///' -e 's/: warning: Member / /' -e 's/: warning: / /' \
      -e 's/ is not documented\.$//'
}
field='^[^:]*:[0-9]*: warning: Member .* (variable) of .* is not documented\.$'
grep -e "$field" "$out/warnings.txt" | shorten | sort -u >"$out/undocumented-fields.txt" || true
grep -v -e "$field" "$out/warnings.txt" | shorten | awk '!seen[$0]++' >"$out/failures.txt" || true
if [ -s "$out/failures.txt" ]; then
  echo "Doxygen's warnings on the public headers (a declaration without a line of its own"
  echo "needs a // comment just above it):"
  cat "$out/failures.txt"
  exit 1
fi
echo "reference in $out/html; $(wc -l <"$out/undocumented-fields.txt") fields and constants" \
     "without a line, listed in $out/undocumented-fields.txt"
