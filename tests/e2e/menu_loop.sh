#!/usr/bin/env bash
# From a fresh folder the bot plays wheat levels 1, 2 and 3 through the real menu and yard:
# the coins after the rents, the seeds and the rewards (with and without the watched double
# reward), the counter and rank on disk, the start and completion events in order; and the
# run that cannot finish in time exits 3.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
fail=0

play() {  # play NAME ADS EXPECTED-COINS
  local dir="$work/$1"
  mkdir -p "$dir"
  if ! "$bin/fieldday" --headless --data-dir "$dir" --autoplay --levels 3 --ads "$2" \
      --max-seconds 1200 >"$dir/out" 2>&1; then
    echo "FAIL $1: $(tail -n 1 "$dir/out")"; fail=1; return
  fi
  record_holds "$1" "$dir" '"mode1_Level":4' '"rank":4' "\"coins\":$3" || fail=1
  local events
  events=$(grep -o '"event":"MOD_[^"]*"' "$dir/analytics.jsonl" | sed 's/"event"://; s/"//g' | tr '\n' ' ')
  local want="MOD_1_Lvl_1STRT MOD_1_Lvl_1COMPLT MOD_1_Lvl_2STRT MOD_1_Lvl_2COMPLT MOD_1_Lvl_3STRT MOD_1_Lvl_3COMPLT "
  [ "$events" = "$want" ] || { echo "FAIL $1: events were: $events"; fail=1; }
}

play no-ads off 4700
play watched "fill=1,latency=0.2" 9200

"$bin/fieldday" --headless --data-dir "$work/short" --autoplay --levels 3 --ads off --max-seconds 20 >/dev/null 2>&1
rc=$?
[ $rc -eq 3 ] || { echo "FAIL: a run out of time exited $rc, expected 3"; fail=1; }
"$bin/fieldday" --headless --levels 2 >/dev/null 2>&1
rc=$?
[ $rc -eq 2 ] || { echo "FAIL: --levels without --autoplay exited $rc, expected 2"; fail=1; }

[ $fail -eq 0 ] && echo "menu loop: all checks passed"
exit $fail
