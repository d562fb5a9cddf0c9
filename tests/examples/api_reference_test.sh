#!/usr/bin/env bash
# The door library's API reference: Doxygen over the installed headers with its
# warnings as errors, then a second pass that lists the public functions still without
# a line of their own (in OUT/undocumented.txt; listed, not yet a failure).
# Usage: DOXYFILE OUT
set -euo pipefail
doxyfile=$1 out=$2
command -v doxygen >/dev/null || { echo "no doxygen: scripts/install-deps installs it"; exit 1; }
rm -rf "$out/html"
doxygen "$doxyfile"
test -f "$out/html/index.html"
{
  cat "$doxyfile"
  echo "GENERATE_HTML = NO"
  echo "WARN_IF_UNDOCUMENTED = YES"
  echo "WARN_AS_ERROR = NO"
  echo "WARN_LOGFILE = $out/warnings.txt"
} | doxygen - >/dev/null
grep '(function) of .* is not documented' "$out/warnings.txt" |
  sed -e 's/^[^:]*include\/vantrel\///' -e 's/: warning: Member / /' -e 's/ is not documented.*//' |
  sort -u >"$out/undocumented.txt" || true
echo "reference in $out/html; $(wc -l <"$out/undocumented.txt") public functions without a line of their own, listed in $out/undocumented.txt"
