#!/usr/bin/env bash
# The bot plays each of the five chores from the level start to its completion, then milking
# from a save with only the first chore open, out through the next-mission button: the next
# mode opens, the coins rise by the mode reward and the completion event is logged.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

run() {  # run MODE
  local dir="$work/m$1"
  mkdir -p "$dir"
  if ! "$bin/fieldday" --headless --data-dir "$dir" --scene "Gameplay Scene" --mode "$1" --level 1 \
      --autoplay --until-complete --max-seconds 900 >"$dir/out" 2>&1; then
    echo "FAIL chore $1: $(tail -n 1 "$dir/out")"
    return 1
  fi
  echo "ok chore $1: $(grep 'level completed at' "$dir/out" | sed -E 's/.*(level completed at [0-9.]+ s).*/\1/')"
}
export -f run
export bin work

printf '%s\n' 2 4 6 8 10 | xargs -P "$(nproc)" -n 1 bash -c 'run "$0"' >"$work/results"
sort -n -k3 "$work/results"
passed=$(grep -c '^ok' "$work/results")

menu="$work/milking-to-menu"
mkdir -p "$menu"
fail=0
"$bin/fieldday-save" set "$menu/GameData" modeUnlocked=2 >/dev/null
before=$(saved_record "$menu" | sed -E 's/.*"coins":(-?[0-9]+).*/\1/')
if play_to_menu milking-to-menu off 2 1 MOD_2COMPLT '"modeUnlocked":3' "\"coins\":$((before + 2500))"; then
  echo "ok milking to the menu: modeUnlocked 3, coins $before -> $((before + 2500)), MOD_2COMPLT"
else
  fail=1
fi
echo "chore levels: $passed of 5 passed"
[ "$passed" -eq 5 ] && [ $fail -eq 0 ]
