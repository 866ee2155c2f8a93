#!/usr/bin/env bash
# A whole crop level from a fresh folder, out to the main menu: the coins with and without the
# watched double-reward ad, the level and rank saved on the way out, the completion event.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

play() {  # play NAME ADS EXPECTED-COINS
  local dir="$work/$1"
  mkdir -p "$dir"
  if ! "$bin/fieldday" --headless --data-dir "$dir" --scene "Gameplay Scene" --mode 1 --level 1 --autoplay \
      --ads "$2" --until-scene "MainMenu Scene" --max-seconds 900 >"$dir/out" 2>&1; then
    echo "FAIL $1: did not reach the main menu: $(tail -n 1 "$dir/out")"; return 1
  fi
  local json bad=0
  json=$("$bin/fieldday-save" show "$dir/GameData" | tr -d ' \n')
  for want in '"mode1_Level":2' '"rank":2' "\"coins\":$3"; do
    case "$json" in *"$want"*) ;; *) echo "FAIL $1: saved record $json lacks $want"; bad=1 ;; esac
  done
  grep -q '"event":"MOD_1_Lvl_1COMPLT"' "$dir/analytics.jsonl" || { echo "FAIL $1: no completion event"; bad=1; }
  return $bad
}

# The two plays are independent: side by side they take half the time.
play watched "fill=1,latency=0.2" 4000 &
play no-ads off 2500 &
for job in $(jobs -p); do wait "$job" || fail=1; done
[ $fail -eq 0 ] && echo "level exit: 2 passed, 0 failed"
exit $fail
