#!/usr/bin/env bash
# measure_frames.sh [BUILD] [OUT]: the game's frame and memory figures, each beside its floor,
# measured in one run on one core.
#
# The game, the bare window and their X server (Xvfb, 1280x720) are pinned to one CPU and
# Mesa's software renderer to one thread, so the figures stand for a slow device. Lines:
#   bare window          an SDL2 + GLES3 window that only clears and swaps: the floor
#   startup, menu        the launch bar, privacy note and splash up to the menu; the menu
#   <kind> qN            a bot-played level at quality N: ploughing (wheat 1), harvest
#                        (wheat 4), selling (wheat 5) and a chore (fuelling)
#   headless ...         fd_bench's gameplay frame and scene load, and the whole game by the
#                        bot (--autoplay --levels 30 --ads off) in wall time, on the same core
# Each line: `what: median_ms X (floor F) peak_mb M (floor B + 40) ...`, with "over" where a
# figure misses its floor. BUILD defaults to build/ (bin/fieldday, bin/fd_bare_window,
# bin/fd_bench). The machine's load moves the figures: compare two builds side by side in the
# same minutes (each on its own MEASURE_CPU), not against numbers from another day.
#   MEASURE_CPU       the core (default 0)
#   MEASURE_QUALITIES the levels (default "0 1 2")
#   MEASURE_KINDS     the level kinds (default "ploughing harvest selling chore")
#   MEASURE_SECONDS   game seconds of each level at most (default 45; 0: to completion)
#   MEASURE_HEADLESS  0 to leave out the headless figures
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
out=${2:-/dev/stdout}
cpu=${MEASURE_CPU:-0}
qualities=${MEASURE_QUALITIES:-"0 1 2"}
kinds=${MEASURE_KINDS:-"ploughing harvest selling chore"}
seconds=${MEASURE_SECONDS:-45}
headless=${MEASURE_HEADLESS:-1}
game=$build/bin/fieldday
bare=$build/bin/fd_bare_window
bench=$build/bin/fd_bench
for f in "$game" "$bare"; do
    [ -x "$f" ] || { echo "measure_frames.sh: no $f (build first)" >&2; exit 1; }
done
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

# stat LINE KEY: the number after KEY in a "frames N median_ms X ..." line.
stat() { awk -v k="$2" '{for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1)}' <<<"$1"; }
# mark VALUE FLOOR: "over" when VALUE exceeds FLOOR.
mark() { awk -v v="$1" -v f="$2" 'BEGIN {if (v + 0 > f + 0) printf " over"}'; }

# window NAME FLOOR_MS PROGRAM ARGS...: one windowed run; sets $median and $peak.
window() {
    local name=$1 floor=$2
    shift 2
    rm -rf "$work/data"
    local status=0
    DISPLAY=":$display" LP_NUM_THREADS=1 taskset -c "$cpu" /usr/bin/time -v -o "$work/time" \
        "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
    local stats
    stats=$(grep -E '^frames ' "$work/stdout" | tail -1 || true)
    peak=$(awk -F': *' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$work/time")
    if [ -z "$stats" ]; then
        median=
        echo "$name: no figures (exit $status): $(tail -1 "$work/stderr")" >>"$out"
        return
    fi
    median=$(stat "$stats" median_ms)
    local line="$name: median_ms $median"
    [ -n "$floor" ] && line+=" (floor $floor)$(mark "$median" "$floor")"
    line+=" p95_ms $(stat "$stats" p95_ms) frames $(stat "$stats" frames) peak_mb $peak"
    [ -n "${memory_floor:-}" ] && line+=" (floor $memory_floor)$(mark "$peak" "$memory_floor")"
    echo "$line" >>"$out"
}

memory_floor=
window "bare window" "" "$bare" 6 1280x720
bare_ms=$median
memory_floor=$((peak + 40))
play() { window "$1" "$2" "$game" --data-dir "$work/data" --window 1280x720 --frame-stats "${@:3}"; }
play startup 5 --until-scene "MainMenu Scene" --max-seconds 60
# The menu exits when its time is up (status 3): only the frames count.
play menu 5 --scene "MainMenu Scene" --max-seconds 6
floor_for() { case $1 in 0) echo 20 ;; 1) echo 28 ;; *) echo 60 ;; esac; }
level_of() {
    case $1 in
        ploughing) echo "--mode 1 --level 1" ;;
        harvest) echo "--mode 1 --level 4" ;;
        selling) echo "--mode 1 --level 5" ;;
        chore) echo "--mode 6 --level 1" ;;
        *) echo "measure_frames.sh: no level kind $1" >&2; exit 1 ;;
    esac
}
for kind in $kinds; do
    for q in $qualities; do
        # shellcheck disable=SC2046
        play "$kind q$q" "$(floor_for "$q")" --scene "Gameplay Scene" $(level_of "$kind") \
            --quality "$q" --autoplay --until-complete --max-seconds "$seconds"
    done
done
echo "(bare window median_ms $bare_ms is the frame floor; window figures' memory floor is its peak + 40 MB)" >>"$out"

[ "$headless" = 0 ] && exit 0
if [ -x "$bench" ]; then
    # Benchmarks in their own folder: fd_bench finds its assets from wherever it starts. One
    # run each: their counters differ, which one CSV table cannot hold.
    : >"$work/bench.csv"
    for b in BM_GameplayFrameHeadless BM_GameplaySceneLoad; do
        taskset -c "$cpu" "$bench" --benchmark_filter="^$b\$" --benchmark_format=csv \
            >>"$work/bench.csv" 2>/dev/null || true
    done
    while IFS=, read -r bname _ real _ unit _; do
        bname=${bname//\"/}
        case $bname in
            BM_GameplayFrameHeadless) f=0.3 ms=$(awk -v t="$real" -v u="$unit" 'BEGIN {print (u == "us" ? t / 1000 : t)}') ;;
            BM_GameplaySceneLoad) f=15 ms=$(awk -v t="$real" -v u="$unit" 'BEGIN {print (u == "us" ? t / 1000 : t)}') ;;
            *) continue ;;
        esac
        printf 'headless %s: %.3f ms (floor %s)%s\n' "$bname" "$ms" "$f" "$(mark "$ms" "$f")" >>"$out"
    done < <(grep '^"BM_' "$work/bench.csv" || true)
else
    echo "headless fd_bench: not built" >>"$out"
fi
rm -rf "$work/data"
start=$(date +%s.%N)
status=0
taskset -c "$cpu" "$game" --headless --data-dir "$work/data" --autoplay --levels 30 --ads off \
    >/dev/null 2>"$work/stderr" || status=$?
wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')
echo "headless whole game by the bot: ${wall} s wall (floor 30)$(mark "$wall" 30) exit $status" >>"$out"
