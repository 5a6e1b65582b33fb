#!/usr/bin/env bash
# Runs the game binary in the current X display and clicks a plan at it, as a person with a
# mouse would; then closes the game as the desktop does at logout (SIGTERM, which SDL turns into
# a quit: the game pauses, saves and ends) and returns the game's exit code.
#
#   click-through.sh GAME PLAN
#
# PLAN: one click a line, "SECONDS X Y": seconds after the game's window appeared, and the
# window point (from its top left corner) to click; a last line "SECONDS close" ends the run.
set -euo pipefail
game=$1
plan=$2

"$game" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name '^Brewline$' | head -1)
start=$(date +%s.%N)

wait_until() {
    local delay
    delay=$(awk -v at="$1" -v start="$start" -v now="$(date +%s.%N)" \
        'BEGIN { d = at - (now - start); print (d > 0 ? d : 0) }')
    sleep "$delay"
}

while read -r at x y; do
    wait_until "$at"
    if [[ $x == close ]]; then
        break
    fi
    xdotool mousemove --window "$window" "$x" "$y" click 1
done <"$plan"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
exit "$status"
