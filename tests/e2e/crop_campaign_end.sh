#!/usr/bin/env bash
# Wheat's selling level from a save that has just reached it, played by the bot and left by the
# next-mission button: the campaign ends (counter 6), the next mode opens, the mode's coins are
# paid (twice with the watched double-reward ad) and the end event is logged.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

play() {  # play NAME ADS EXPECTED-COINS
  mkdir -p "$work/$1"
  "$bin/fieldday-save" set "$work/$1/GameData" mode1_Level=5 modeUnlocked=1 coins=0 termsAccepted=true >/dev/null
  play_to_menu "$1" "$2" 1 5 MOD_1END_Lvl_5COMPLT '"mode1_Level":6' '"modeUnlocked":2' "\"coins\":$3"
}

# The two plays are independent: side by side they take half the time.
fail=0
play watched "fill=1,latency=0.2" 5000 &
play no-ads off 2500 &
for job in $(jobs -p); do wait "$job" || fail=1; done
[ $fail -eq 0 ] && echo "crop campaign end: 2 passed, 0 failed"
exit $fail
