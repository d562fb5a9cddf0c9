# Helpers the league's shell tests share: door directories as boards of one league.
# Needs QZMLEAGUE (the program) set by the caller.

# make_board DIR NUMBER ROSTER: LEAGUE.CFG, a key and the board's roster line.
make_board() {
  local dir=$1 number=$2 roster=$3
  mkdir -p "$dir/in" "$dir/out"
  cat > "$dir/LEAGUE.CFG" <<CFG
Board = $number
League = 7
Directory = league
Inbound = in
Outbound = out
Roster = $roster
Key = BOARD.KEY
CFG
  "$QZMLEAGUE" -d "$dir" keygen --name "Board $number" | tail -1 >> "$roster"
}

# add_game DIR NAME POINTS: one record appended to DIR/SCORE.DAT (the name in CP437,
# given as Python bytes escapes).
add_game() {
  python3 - "$1/SCORE.DAT" "$2" "$3" <<'PY'
import struct, sys
name = sys.argv[2].encode('latin-1').decode('unicode_escape').encode('latin-1')
record = name[:30].ljust(30, b' ') + b'01-02-27' + struct.pack('<hhhh', 25, 20, 80, int(sys.argv[3]))
with open(sys.argv[1], 'ab') as f:
    f.write(record + bytes(18))
PY
}
