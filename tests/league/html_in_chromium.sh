#!/usr/bin/env bash
# The standings page as a browser shows it: headless Chromium loads the page qzmleague
# wrote, and the DOM it builds holds the tables with the right names, a name with
# <script> as text (no script element) and CP437 box characters as their glyphs.
# Usage: html_in_chromium.sh QZMLEAGUE CHROMIUM
set -euo pipefail
QZMLEAGUE=$1
chromium=$2
. "$(dirname "$0")/league_board.sh"
work=$(mktemp -d /tmp/qzm-league-html-XXXXXX)
trap 'rm -rf "$work"' EXIT
make_board "$work/a" 1 "$work/ROSTER.TXT"
add_game "$work/a" '<script>alert(1)</script>' 300
add_game "$work/a" '\xc9\xcd\xbb Boxed \xb3 In' 200
add_game "$work/a" 'Plain Player' 100
"$QZMLEAGUE" -d "$work/a" export > /dev/null
"$QZMLEAGUE" -d "$work/a" html -o "$work/page.html"

flags=(--headless --disable-gpu --user-data-dir="$work/profile")
# Chromium's sandbox cannot run as root; anyone else keeps it.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
timeout 60 "$chromium" "${flags[@]}" --dump-dom "file://$work/page.html" \
  > "$work/dom.html" 2> "$work/chromium.log" || { cat "$work/chromium.log"; exit 1; }

fail=0
expect() {
  grep -qF -- "$1" "$work/dom.html" || { echo "missing from the page: $1"; fail=1; }
}
expect '<table id="league">'
expect '<td class="name">&lt;script&gt;alert(1)&lt;/script&gt;</td>'
expect '<td class="name">╔═╗ Boxed │ In</td>'
expect '<td class="name">Plain Player</td>'
expect '<td class="board">Board 1</td>'
expect '<title>Board 1 standings</title>'
if grep -q '<script' "$work/dom.html"; then echo "a script element on the page"; fail=1; fi
[ $fail -eq 0 ] || { echo "--- page as Chromium built it:"; cat "$work/dom.html"; }
exit $fail
