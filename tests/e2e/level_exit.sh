#!/usr/bin/env bash
# A whole crop level from a fresh folder, out to the main menu: the coins with and without the
# watched double-reward ad, the level and rank saved on the way out, the completion event.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

play() {  # play NAME ADS EXPECTED-COINS
  play_to_menu "$1" "$2" 1 1 MOD_1_Lvl_1COMPLT '"mode1_Level":2' '"rank":2' "\"coins\":$3"
}

# The two plays are independent: side by side they take half the time.
fail=0
play watched "fill=1,latency=0.2" 4000 &
play no-ads off 2500 &
for job in $(jobs -p); do wait "$job" || fail=1; done
[ $fail -eq 0 ] && echo "level exit: 2 passed, 0 failed"
exit $fail
