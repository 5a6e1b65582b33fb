#!/usr/bin/env bash
# Runs the game binary in the current X display and clicks a plan at it, as a person with a
# mouse would, acting when the game shows it is ready: the game logs "game state: STATE" from
# its first frame drawn on and at every change. Then closes the game as the desktop does at
# logout (SIGTERM, which SDL turns into a quit: the game pauses, saves and ends) and returns the
# game's exit code.
#
#   click-through.sh GAME PLAN
#
# PLAN: one step a line, in window points from the top left corner:
#   await STATE                        wait until the game reports STATE (after the report that
#                                      the step before waited for)
#   until STATE SPACING X Y [X Y ...]  click the points in turn, SPACING seconds apart and over
#                                      again, until the game reports STATE
#   click SECONDS X Y                  click SECONDS after the report last waited for
#   close                              end the run
# A wait that sees no report within CLICK_THROUGH_TIMEOUT seconds (default 120) fails the run.
set -euo pipefail
game=$1
plan=$2
timeout=${CLICK_THROUGH_TIMEOUT:-120}

log=$(mktemp)
"$game" >"$log" 2>&1 &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true; rm -f "$log"' EXIT

fail() {
    echo "click-through: $*; the game's log:" >&2
    cat "$log" >&2
    exit 1
}

window=$(timeout "$timeout" xdotool search --sync --onlyvisible --name '^Brewline$' | head -1) ||
    true
[[ -n $window ]] || fail "no game window within $timeout s"

# The log line and the moment of the report last waited for.
seen=0
since=$(date +%s.%N)

# Whether the game has reported $1 after the report last waited for; if so, that report is now
# the last waited for.
reported() {
    local line
    line=$(awk -v from="$seen" -v want="game state: $1" \
        'NR > from && substr($0, length($0) - length(want) + 1) == want { print NR; exit }' "$log")
    if [[ -z $line ]]; then
        return 1
    fi
    seen=$line
    since=$(date +%s.%N)
}

still_waiting() {
    kill -0 "$pid" 2>/dev/null || fail "the game ended before it reported $1"
    ((SECONDS < $2)) || fail "the game did not report $1 within $timeout s"
}

await() {
    local deadline=$((SECONDS + timeout))
    until reported "$1"; do
        still_waiting "$1" "$deadline"
        sleep 0.05
    done
}

click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

until_reported() {
    local state=$1 spacing=$2 deadline=$((SECONDS + timeout)) next
    shift 2
    local points=("$@") i=0
    next=$(date +%s.%N)
    until reported "$state"; do
        still_waiting "$state" "$deadline"
        if awk -v next_="$next" -v now="$(date +%s.%N)" 'BEGIN { exit !(now >= next_) }'; then
            click_at "${points[i]}" "${points[i + 1]}"
            i=$(((i + 2) % ${#points[@]}))
            next=$(awk -v now="$(date +%s.%N)" -v s="$spacing" 'BEGIN { printf "%.3f", now + s }')
        fi
        sleep 0.05
    done
}

click_after() {
    local delay
    delay=$(awk -v at="$1" -v since="$since" -v now="$(date +%s.%N)" \
        'BEGIN { d = at - (now - since); print (d > 0 ? d : 0) }')
    sleep "$delay"
    click_at "$2" "$3"
}

while read -r step args; do
    read -r -a words <<<"$args"
    case $step in
        await) await "${words[@]}" ;;
        until) until_reported "${words[@]}" ;;
        click) click_after "${words[@]}" ;;
        close) break ;;
        *) fail "unknown plan step \"$step\"" ;;
    esac
done <"$plan"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
rm -f "$log"
exit "$status"
