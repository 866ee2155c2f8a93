#!/usr/bin/env bash
# The bot plays all five levels of every crop in the real gameplay scene. The field tasks
# (levels 1 to 4) keep the end-of-task timing: the camera cut 1 s after the task, the completion
# 3.5 s after the cut. Selling (level 5) ends at the selling place, with no camera cut.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

run() {  # run MODE LEVEL
  local dir="$work/m$1-l$2"
  mkdir -p "$dir"
  # The record as the menu would have it: the mode open and its counter at the level played.
  if [ "$2" -eq 5 ]; then
    "$bin/fieldday-save" set "$dir/GameData" modeUnlocked="$1" "mode$1_Level=5" || return 1
  fi
  if ! "$bin/fieldday" --headless --data-dir "$dir" --scene "Gameplay Scene" --mode "$1" --level "$2" \
      --autoplay --until-complete --max-seconds 900 >"$dir/out" 2>&1; then
    echo "FAIL mode $1 level $2: $(tail -n 1 "$dir/out")"
    return 1
  fi
  local line
  line=$(grep 'task done at' "$dir/out")
  if [ "$2" -eq 5 ]; then
    # The crop's last level: the counter past the end, the next mode open, the mode's coins.
    local saved want
    saved=$("$bin/fieldday-save" show "$dir/GameData" | tr -d ' \n')
    want="\"modeUnlocked\":$(($1 + 1)),.*\"mode$1_Level\":6,.*\"coins\":3500,"
    if ! grep -q "$want" <<<"$saved"; then
      echo "FAIL mode $1 level $2: saved $saved"
      return 1
    fi
    echo "ok mode $1 level $2: $line"
    return 0
  fi
  read -r task cut done < <(echo "$line" | sed -E 's/.*task done at ([0-9.]+) s, camera cut at ([0-9.]+) s, level completed at ([0-9.]+) s.*/\1 \2 \3/')
  if ! awk -v t="$task" -v c="$cut" -v d="$done" 'BEGIN { f = 1 / 60 + 1e-6;
      exit !((c - t) >= 1 - f && (c - t) <= 1 + f && (d - c) >= 3.5 - f && (d - c) <= 3.5 + f) }'; then
    echo "FAIL mode $1 level $2: timing $line"
    return 1
  fi
  echo "ok mode $1 level $2: $line"
}
export -f run
export bin work

jobs=$(nproc)
levels() {
  # A sanitized build plays many times slower; there one level of each kind, each crop once,
  # is enough (FD_E2E_SAMPLE=1), and the unit suites cover the rest.
  if [ "${FD_E2E_SAMPLE:-0}" = 1 ]; then
    printf '%s\n' "1 1" "3 2" "5 3" "7 4" "9 5"
  else
    printf '%s\n' 1 3 5 7 9 | while read -r m; do for l in 1 2 3 4 5; do printf '%s %s\n' "$m" "$l"; done; done
  fi
}
expected=$(levels | wc -l)
levels |
  xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"' >"$work/results"
status=$?
sort "$work/results"
passed=$(grep -c '^ok' "$work/results")
failed=$(grep -c '^FAIL' "$work/results")
echo "crop levels: $passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$passed" -eq "$expected" ]
