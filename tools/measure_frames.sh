#!/usr/bin/env bash
# measure_frames.sh [GAME] [OUT]: frame times and peak memory of the window build on one core.
#
# The game and its X server (Xvfb, 1280x720) are pinned to one CPU and Mesa's software
# renderer to one thread, so the figures stand for a slow device and are comparable between
# runs. Each line is `what: frames N median_ms X p95_ms Y max_ms Z peak_mb M`:
#   startup      the launch bar, the privacy note and the splash, up to the main menu
#   menu         the main menu standing for a few seconds
#   gameplay qN  a bot-played wheat level 1 (ploughing) at quality N, to completion
# GAME defaults to build/bin/fieldday. The machine's load moves the figures: compare two
# builds side by side in the same minutes, not against numbers from another day.
# MEASURE_CPU picks the core (default 0); MEASURE_QUALITIES the levels (default "0 1 2").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/bin/fieldday}")
out=${2:-/dev/stdout}
cpu=${MEASURE_CPU:-0}
qualities=${MEASURE_QUALITIES:-"0 1 2"}
[ -x "$game" ] || { echo "measure_frames.sh: no game at $game (build first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "measure_frames.sh: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe.
mkfifo "$work/displayfd"
taskset -c "$cpu" Xvfb -displayfd 4 -screen 0 1280x720x24 -nolisten tcp 4>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <"$work/displayfd" || { echo "measure_frames.sh: Xvfb did not start" >&2; exit 1; }

# run NAME ARGS...: one run on a fresh data folder; prints its figures.
run() {
    local name=$1
    shift
    rm -rf "$work/data"
    local status=0
    DISPLAY=":$display" LP_NUM_THREADS=1 taskset -c "$cpu" /usr/bin/time -v -o "$work/time" \
        "$game" --data-dir "$work/data" --window 1280x720 --frame-stats "$@" \
        >"$work/stdout" 2>"$work/stderr" || status=$?
    local stats peak
    stats=$(grep -E '^frames ' "$work/stdout" | tail -1 || true)
    peak=$(awk -F': *' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$work/time")
    if [ -z "$stats" ]; then
        echo "$name: no figures (exit $status): $(tail -1 "$work/stderr")" >>"$out"
    else
        echo "$name: $stats peak_mb $peak" >>"$out"
    fi
}

run startup --until-scene "MainMenu Scene" --max-seconds 60
# The menu exits when its time is up (status 3): only the frames count.
run menu --scene "MainMenu Scene" --max-seconds 6
for q in $qualities; do
    run "gameplay q$q" --scene "Gameplay Scene" --mode 1 --level 1 --quality "$q" \
        --autoplay --until-complete --max-seconds 400
done
