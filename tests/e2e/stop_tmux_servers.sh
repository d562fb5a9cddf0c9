#!/bin/sh
# Stops the tmux servers written down in REGISTRY (one file per test process, named by
# its process id, one server socket a line) by test processes that are no longer
# running, and forgets them. Usage: stop_tmux_servers.sh REGISTRY
registry=$1
[ -d "$registry" ] || exit 0
stopped=0
for file in "$registry"/*; do
  [ -f "$file" ] || continue
  kill -0 "$(basename "$file")" 2>/dev/null && continue
  while IFS= read -r socket; do
    if tmux -S "$socket" kill-server 2>/dev/null; then stopped=$((stopped + 1)); fi
  done <"$file" 2>/dev/null
  rm -f "$file"
done
echo "tmux servers left by ended tests, now stopped: $stopped"
