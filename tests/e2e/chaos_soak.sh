#!/usr/bin/env bash
# A handful of chaos seeds, each over a few levels from the launch and from saves further on
# (the harvest and the sale, the chores): every run ends with its levels played, no broken
# rule and no stuck bot. A failed run prints its seed and keeps its recording.
set -u
bin=$1
work=$(mktemp -d)
fail=0

run() {  # run NAME SEED LEVELS [FIELD=VALUE...]: from a save with these fields, or a fresh one
  local name=$1 seed=$2 levels=$3; shift 3
  local dir="$work/$name"
  mkdir -p "$dir"
  [ $# -gt 0 ] && "$bin/fieldday-save" set "$dir/GameData" termsAccepted=true "$@" >/dev/null
  if "$bin/fieldday" --headless --data-dir "$dir" --autoplay --chaos "$seed" --seed "$seed" \
      --ads fill=0.7,latency=0.5 --levels "$levels" --max-seconds 4000 >"$dir.out" 2>&1; then
    echo "ok $name (seed $seed)"
  else
    echo "FAIL $name (seed $seed): $(grep 'fieldday: ' "$dir.out" | tail -n 2 | tr '\n' ' ')"
  fi
}
export -f run
export bin work

if [ "${FD_E2E_SAMPLE:-0}" = 1 ]; then
  # Sanitizer builds play many times slower: two short runs.
  runs=("fresh 11 1" "harvest 12 1 mode1_Level=4")
else
  done="mode1_Level=6 mode3_Level=6 mode5_Level=6 mode7_Level=6 mode9_Level=6"
  runs=("fresh 11 3" "harvest-sale 12 2 mode1_Level=4" "milking 13 1 modeUnlocked=2 $done"
        "wood 14 1 modeUnlocked=4 $done" "fuel 15 1 modeUnlocked=6 $done"
        "wash 16 1 modeUnlocked=8 $done" "eggs 17 1 modeUnlocked=10 $done")
fi
printf '%s\n' "${runs[@]}" | xargs -P 3 -L 1 bash -c 'run "$@"' _ >"$work/results"
cat "$work/results"
grep -q '^FAIL' "$work/results" && fail=1
if [ $fail -eq 0 ]; then
  rm -rf "$work"
  echo "chaos soak: all runs passed"
else
  echo "chaos soak: the failed runs' folders and recordings are in $work"
fi
exit $fail
