#!/usr/bin/env bash
# soak.sh N: N chaos runs of the whole game from the launch, each with its own seed, ad fill
# and trips to the background, in parallel. One line per run as it ends, then a summary; exit 1
# when any run failed. A failed run keeps its data folder and its recording, to be replayed
# with `fieldday --replay FILE --data-dir NEW-FOLDER` (headless or in a window).
#
#   tools/soak.sh [-j J] N
#
#   -j J, FD_SOAK_JOBS=J        runs at once (default: half the cores, at most 6; the machine
#                               is shared); SOAK_JOBS is read too
#   FIELDDAY=path/to/fieldday   the binary (default: this checkout's build/bin/fieldday);
#                               a sanitizer build's binary runs the sample under ASan/UBSan
#   SOAK_SEED=S                 the first run's seed (default: from the clock); run i has S+i
#   SOAK_DIR=DIR                where the runs' folders go (default: a new temporary folder)
#   SOAK_LEVELS=L               levels per run (default 30: the whole game)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: tools/soak.sh [-j JOBS] N   (N chaos runs of the whole game)" >&2; exit 2; }
jobs=${FD_SOAK_JOBS:-${SOAK_JOBS:-}}
while getopts 'j:' opt; do
  case $opt in j) jobs=$OPTARG ;; *) usage ;; esac
done
shift $((OPTIND - 1))
n=${1:-}
case "$n" in '' | *[!0-9]* | 0) usage ;; esac
if [ -z "$jobs" ]; then
  jobs=$(( $(nproc) / 2 )); [ "$jobs" -gt 6 ] && jobs=6; [ "$jobs" -lt 1 ] && jobs=1
fi
case "$jobs" in '' | *[!0-9]* | 0) usage ;; esac
bin=${FIELDDAY:-$root/build/bin/fieldday}
[ -x "$bin" ] || { echo "soak: no binary at $bin (build first, or set FIELDDAY)" >&2; exit 2; }
base=${SOAK_SEED:-$(date +%s)}
levels=${SOAK_LEVELS:-30}
made=0
if [ -z "${SOAK_DIR:-}" ]; then out=$(mktemp -d "${TMPDIR:-/tmp}/fieldday-soak.XXXXXX"); made=1
else out=$SOAK_DIR; mkdir -p "$out"; fi
# The runs read a copy of the assets: an edit (or a regenerated scene) in the checkout while
# the soak runs must not reach the binary it was not built with.
if [ -z "${FIELDDAY_ASSETS:-}" ]; then
  rm -rf "$out/assets" && cp -r "$root/assets" "$out/assets" && export FIELDDAY_ASSETS=$out/assets
fi
# Sanitizer builds: stop at the first report, so that it fails the run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

run_one() {  # run_one I: one whole game; prints one line
  local i=$1 seed=$((base + $1))
  # Every fourth run has no ads at all; the others a fill rate and answer time of their own.
  local fills=(off fill=1,latency=0.2 fill=0.5,latency=1 fill=0.9,latency=3)
  local ads=${fills[$((seed % 4))]}
  local dir="$out/run$i" start=$SECONDS
  rm -rf "$dir"
  "$bin" --headless --data-dir "$dir" --autoplay --chaos "$seed" --seed "$seed" --ads "$ads" \
    --levels "$levels" --max-seconds 40000 >"$dir.out" 2>&1
  local rc=$? took=$((SECONDS - start)) what
  local why
  why=$(grep 'fieldday: ' "$dir.out" | grep -v 'in the background at\|recording is' | tail -n 1)
  if grep -q 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$dir.out"; then
    what="FAILED sanitizer report"
  elif [ $rc -eq 0 ]; then
    local coins
    coins=$(grep -o '"coins": *-\?[0-9]*' <("$(dirname "$bin")/fieldday-save" show "$dir/GameData" 2>/dev/null) | grep -o -- '-\?[0-9]*$')
    echo "run $i seed $seed ads $ads: passed in ${took} s, coins ${coins:-?}"
    rm -rf "$dir" "$dir.out"
    return 0
  elif [ $rc -gt 128 ]; then
    what="FAILED crash (signal $((rc - 128)))"
  elif [ $rc -eq 5 ] && grep -q 'stuck' <<<"$why"; then
    what="FAILED stuck"
  elif [ $rc -eq 5 ]; then
    what="FAILED invariant"
  elif [ $rc -eq 3 ]; then
    what="FAILED out of time"
  else
    what="FAILED exit $rc"
  fi
  echo "run $i seed $seed ads $ads: $what in ${took} s: ${why:-see $dir.out}; recording $dir.recording.jsonl"
}
export -f run_one
export bin base levels out

echo "soak: $n runs of $levels levels, $jobs at once, seeds $((base + 1)) to $((base + n)), in $out"
start=$SECONDS
results="$out/results.txt"
seq 1 "$n" | xargs -P "$jobs" -I{} bash -c 'run_one {}' | tee "$results"
passed=$(grep -c ': passed in' "$results")
failed=$((n - passed))
echo "soak: $n runs, $passed passed, $failed failed, in $((SECONDS - start)) s of wall time"
for kind in crash stuck invariant 'out of time' sanitizer; do
  c=$(grep -c "FAILED $kind" "$results")
  [ "$c" -gt 0 ] && echo "soak:   $c $kind"
done
if [ $failed -gt 0 ]; then
  echo "soak: failed seeds and recordings:"
  grep FAILED "$results" | sed 's/^/  /'
  exit 1
fi
[ $made -eq 1 ] && rm -rf "$out"
exit 0
