#!/usr/bin/env bash
# A phone may kill the app on the level-complete panel without notice. The bot plays wheat
# ploughing (a rank step) and takes the double reward; each run is killed with -9 at another
# moment after the level completed, and the save must hold the completed level and its rank
# step whenever it holds the level.
# usage: kill_on_panel.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

field() {  # field FILE NAME: a number from the saved record, empty when it cannot be read
    "$bin/fieldday-save" show "$1" 2>/dev/null | sed -n "s/^ *\"$2\": \(-\?[0-9]*\),\?$/\1/p"
}

killed_at() {  # killed_at DELAY: one run, killed DELAY seconds after the completion is saved
    local d="$work/$1"
    mkdir -p "$d"
    "$bin/fieldday" --headless --data-dir "$d" --scene "Gameplay Scene" --mode 1 --level 1 \
        --autoplay --until-scene "MainMenu Scene" --ads fill=1,latency=0.5,countdown=5 \
        >"$d/out" 2>&1 &
    local game=$!
    while kill -0 "$game" 2>/dev/null && [ "$(field "$d/GameData" mode1_Level)" != 2 ]; do
        sleep 0.01
    done
    sleep "$1"
    local ran=killed
    kill -9 "$game" 2>/dev/null || ran="already done"
    wait "$game" 2>/dev/null
    local level rank
    level=$(field "$d/GameData" mode1_Level)
    rank=$(field "$d/GameData" rank)
    if [ "$level" != 2 ]; then
        echo "FAIL at $1 s ($ran): the completed level is not saved (mode1_Level $level)"
    elif [ "$rank" != 2 ]; then
        echo "FAIL at $1 s ($ran): the rank step is lost (rank $rank)"
    else
        echo "ok at $1 s ($ran)"
    fi
}

delays="0.02 0.1 0.2 0.3 0.45 0.6"
for delay in $delays; do killed_at "$delay" >"$work/result-$delay" & done
wait
cat "$work"/result-*
! grep -q '^FAIL' "$work"/result-*
