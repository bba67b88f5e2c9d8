#!/usr/bin/env bash
# Processor time of zorv waiting at the opening menu in a local logon on a real terminal.
#
#   bench/idle_local.sh ZORV_BINARY GAME_DIR [SECONDS]
#
# Starts `zorv door.cfg LOCAL` in GAME_DIR inside a detached tmux pane, logs on with a
# registered player's name, waits at the opening menu for SECONDS (default 30) and prints
# the user and system time the process used meanwhile, read from /proc/PID/stat.
set -euo pipefail
zorv=$(realpath "$1")
game_dir=$(realpath "$2")
seconds=${3:-30}
session=zorv_idle_$$
name="Idle Bench"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

tmux new-session -d -s "$session" -x 80 -y 25 "cd '$game_dir' && '$zorv' door.cfg LOCAL"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
sleep 1
pid=$(pgrep -n -f "$zorv door.cfg LOCAL")
tmux send-keys -t "$session" "$name" Enter
sleep 1
# Past the opening screen; a new name registers first.
tmux send-keys -t "$session" " "
sleep 1
if ! tmux capture-pane -p -t "$session" | grep -q "Enter selection"; then
  tmux send-keys -t "$session" " "
  sleep 1
  tmux send-keys -t "$session" y "IdleBench" Enter y m
  sleep 1
fi
tmux capture-pane -p -t "$session" | grep -q "Enter selection" ||
  { echo "zorv did not reach the opening menu"; tmux capture-pane -p -t "$session"; exit 1; }
hz=$(getconf CLK_TCK)
before=$(ticks "$pid")
sleep "$seconds"
after=$(ticks "$pid")
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "zorv at the opening menu for %d s used %.3f s of processor time\n", s, t / hz }'
tmux send-keys -t "$session" q
