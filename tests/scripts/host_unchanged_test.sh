#!/usr/bin/env bash
# scripts/host-unchanged passes a command that changes nothing and fails one that makes,
# changes or removes a watched file or changes the package database, with what changed.
# Run on a directory and a package database of the test's own. Usage: host_unchanged_test.sh
set -euo pipefail
script=$(dirname "$0")/../../scripts/host-unchanged
here=$(mktemp -d /tmp/qzm-host-test-XXXXXX)
trap 'rm -rf "$here"' EXIT
mkdir -p "$here/watched" "$here/dpkg/info" "$here/dpkg/updates"
touch "$here/watched/kept" "$here/dpkg/available"
printf 'Package: kept\nStatus: install ok installed\nArchitecture: all\nVersion: 1\n\n' \
  >"$here/dpkg/status"
export QZM_WATCHED=$here/watched QZM_DPKG_ADMINDIR=$here/dpkg

failures=0
expect() {
  local want=$1 shown=$2
  shift 2
  local got=0
  "$script" "$@" >"$here/out" 2>&1 || got=$?
  local as_wanted=1
  case $want in
    pass) [ "$got" -eq 0 ] || as_wanted=0 ;;
    fail) [ "$got" -ne 0 ] || as_wanted=0 ;;
  esac
  if [ -n "$shown" ] && ! grep -q -- "$shown" "$here/out"; then as_wanted=0; fi
  if [ "$as_wanted" = 0 ]; then
    echo "FAILED: $* should $want showing '$shown' (status $got):"
    cat "$here/out"
    failures=$((failures + 1))
  fi
}

expect pass '' true
expect pass '' sh -c "cat '$here/watched/kept' >/dev/null; touch '$here/elsewhere'"
expect fail "$here/watched/made" touch "$here/watched/made"
expect fail "$here/watched/kept" sh -c "echo more >>'$here/watched/kept'"
expect fail "$here/watched/kept" chmod 600 "$here/watched/kept"
expect fail "$here/watched\$" rm "$here/watched/made"
expect fail '^+new:all 2' sh -c \
  "printf 'Package: new\nStatus: install ok installed\nArchitecture: all\nVersion: 2\n\n' >>'$here/dpkg/status'"
# The command's own failure is kept.
expect fail '' false
[ "$failures" -eq 0 ] && echo "host-unchanged: every case as expected"
