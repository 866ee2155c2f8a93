#!/usr/bin/env bash
# Wheat's selling level from a save that has just reached it, played by the bot and left by the
# next-mission button: the campaign ends (counter 6), the next mode opens, the mode's coins are
# paid (twice with the watched double-reward ad) and the end event is logged.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

play() {  # play NAME ADS EXPECTED-COINS
  local dir="$work/$1"
  mkdir -p "$dir"
  "$bin/fieldday-save" set "$dir/GameData" mode1_Level=5 modeUnlocked=1 coins=0 termsAccepted=true >/dev/null
  if ! "$bin/fieldday" --headless --data-dir "$dir" --scene "Gameplay Scene" --mode 1 --level 5 --autoplay \
      --ads "$2" --until-scene "MainMenu Scene" --max-seconds 900 >"$dir/out" 2>&1; then
    echo "FAIL $1: did not reach the main menu: $(tail -n 1 "$dir/out")"; return 1
  fi
  local json bad=0
  json=$("$bin/fieldday-save" show "$dir/GameData" | tr -d ' \n')
  for want in '"mode1_Level":6' '"modeUnlocked":2' "\"coins\":$3"; do
    case "$json" in *"$want"*) ;; *) echo "FAIL $1: saved record $json lacks $want"; bad=1 ;; esac
  done
  grep -q '"event":"MOD_1END_Lvl_5COMPLT"' "$dir/analytics.jsonl" || { echo "FAIL $1: no end event"; bad=1; }
  return $bad
}

# The two plays are independent: side by side they take half the time.
play watched "fill=1,latency=0.2" 5000 &
play no-ads off 2500 &
for job in $(jobs -p); do wait "$job" || fail=1; done
[ $fail -eq 0 ] && echo "crop campaign end: 2 passed, 0 failed"
exit $fail
