#!/usr/bin/env bash
# Three boards of one league exchange their games through real binkd on loopback ports:
# callers play through the real door on each board, each board exports into one file
# box per link, the boards' binkd servers and polls carry the packets, each board
# imports, and every board ends with the same league: the same fifteen best, each with
# the board it was played on, on the standings page and in the league bulletins the
# game writes. A second round adds a game on one board only, and a packet delivered
# again changes nothing.
# Usage: binkd_three_boards.sh QZMLEAGUE BINKD QZM MASTER_DAT SCREENS_DIR
set -euo pipefail
QZMLEAGUE=$1
binkd=$2
qzm=$3
master_dat=$4
screens=$5
play() {  # play BOARD CALLER: one game through the real door
  python3 "$(dirname "$0")/play_game.py" "$qzm" "$work/board$1" "$master_dat" "$screens" "$2"
}
. "$(dirname "$0")/league_board.sh"
work=$(mktemp -d /tmp/qzm-league-binkd-XXXXXX)
[ -z "${QZM_KEEP:-}" ] || echo "work: $work"
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${QZM_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

read -r -a ports < <(python3 -c '
import socket
socks = [socket.socket() for _ in range(3)]
for s in socks: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))')

roster=$work/ROSTER.TXT
for i in 1 2 3; do
  board=$work/board$i
  make_board "$board" "$i" "$roster"
  # One file box per link instead of the single outbound folder.
  sed -i '/^Outbound/d' "$board/LEAGUE.CFG"
  echo "Scores = USERS" >> "$board/LEAGUE.CFG"
  mkdir -p "$board/USERS"
  mkdir -p "$board/binkd/outb" "$board/binkd/insecure" "$board/binkd/tmp"
  cat > "$board/binkd.cfg" <<CFG
domain fidonet $board/binkd/outb 1
address 1:100/$i@fidonet
sysname "Board $i"
sysop "Sysop $i"
location "Loopback"
nodeinfo 115200,TCP,BINKP
iport ${ports[$((i - 1))]}
bindaddr 127.0.0.1
pid-file $board/binkd/binkd.pid
log $board/binkd/binkd.log
loglevel 4
conlog 0
inbound $board/in
inbound-nonsecure $board/binkd/insecure
temp-inbound $board/binkd/tmp
CFG
  for j in 1 2 3; do
    [ "$i" = "$j" ] && continue
    mkdir -p "$board/out/to$j"
    echo "Outbound = out/to$j" >> "$board/LEAGUE.CFG"
    # One password per pair of boards, the same on both sides.
    pair=$((i < j ? i * 10 + j : j * 10 + i))
    echo "node 1:100/$j@fidonet 127.0.0.1:${ports[$((j - 1))]} link$pair - $board/out/to$j -" \
      >> "$board/binkd.cfg"
  done
done
for i in 1 2 3; do "$QZMLEAGUE" -d "$work/board$i" roster check > /dev/null; done

for i in 1 2 3; do
  "$binkd" -s "$work/board$i/binkd.cfg" > "$work/board$i/binkd/server.out" 2>&1 &
  servers+=($!)
done
# Each server listens before anyone calls it.
for port in "${ports[@]}"; do
  for _ in $(seq 50); do
    python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 1)" \
      2> /dev/null && break
    sleep 0.1
  done
done

# Every board polls the two others, as its cron would; a session carries both ways.
poll_all() {
  for i in 1 2 3; do
    others=()
    for j in 1 2 3; do [ "$i" = "$j" ] || others+=(-P "1:100/$j@fidonet"); done
    timeout 60 "$binkd" -p "${others[@]}" "$work/board$i/binkd.cfg" > /dev/null 2>&1
  done
}
export_import() {
  for i in 1 2 3; do "$QZMLEAGUE" -d "$work/board$i" export > /dev/null; done
  poll_all
  for i in 1 2 3; do "$QZMLEAGUE" -d "$work/board$i" import > /dev/null; done
}
league_table() {
  "$QZMLEAGUE" -d "$work/board$1" html | sed -n '/<table id="league">/,/<\/table>/p'
}

fail=0
check_same_league() {
  local expected=$1
  league_table 1 > "$work/league1.html"
  for i in 2 3; do
    league_table "$i" > "$work/league$i.html"
    if ! cmp -s "$work/league1.html" "$work/league$i.html"; then
      echo "board $i's league differs from board 1's:"
      diff "$work/league1.html" "$work/league$i.html" || true
      fail=1
    fi
  done
  local rows
  rows=$(grep -c '<td class="board">' "$work/league1.html" || true)
  if [ "$rows" != "$expected" ]; then
    echo "the league shows $rows games, not $expected"
    cat "$work/league1.html"
    fail=1
  fi
}

for i in 1 2 3; do
  for k in 1 2 3 4 5 6; do add_game "$work/board$i/USERS" "Player $i-$k" $((i * 7 + k * 10)); done
  play "$i" "Caller $i"
done
export_import
check_same_league 15
# The best game is board 3's; each row names the board it was played on.
grep -q '<td class="name">Player 3-6</td><td class="board">Board 3</td>' "$work/league1.html" ||
  { echo "board 3's best game is not first with its board"; fail=1; }
for i in 1 2 3; do
  status=$("$QZMLEAGUE" -d "$work/board$i" status)
  for j in 1 2 3; do
    echo "$status" | grep -q "  $j Board $j: 7 games" ||
      { echo "board $i: board $j has not 7 games:"; echo "$status"; fail=1; }
  done
done

# A caller on each board now sees the whole league, and the game's league bulletins are
# the same on every board.
for i in 1 2 3; do play "$i" "Second $i"; done
for i in 2 3; do
  cmp -s "$work/board1/LEAGUE.TXT" "$work/board$i/LEAGUE.TXT" ||
    { echo "board $i's league bulletin differs from board 1's"; fail=1; }
done
grep -aq "Player 3-6 .*Board 3" "$work/board1/LEAGUE.TXT" ||
  { echo "board 1's league bulletin lacks board 3's best game"; cat -v "$work/board1/LEAGUE.TXT"; fail=1; }
[ "$(grep -ac 'Board [123] ' "$work/board2/LEAGUE.TXT")" = 15 ] ||
  { echo "board 2's league bulletin does not hold fifteen games"; fail=1; }

# Round two: one new best game on board 2, and board 1's applied packet delivered again.
add_game "$work/board2/USERS" "Late Winner" 999
cp "$work/board2/league/applied/"Q0070001.* "$work/board2/in/"
export_import
check_same_league 15
grep -q '<td class="name">Late Winner</td><td class="board">Board 2</td>' "$work/league3.html" ||
  { echo "board 2's new game did not reach board 3"; fail=1; }
grep -q "already applied" "$work/board2/league/LEAGUE.LOG" ||
  { echo "the packet delivered again was not refused as already applied"; fail=1; }
for i in 1 2 3; do
  [ "$(stat -c %s "$work/board$i/league/LEAGUE.DAT")" = $((25 * 64)) ] ||
    { echo "board $i's LEAGUE.DAT does not hold the 25 games once each"; fail=1; }
done
[ $fail -eq 0 ] || { for i in 1 2 3; do tail -20 "$work/board$i/binkd/binkd.log"; done; }
exit $fail
