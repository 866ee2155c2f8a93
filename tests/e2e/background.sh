#!/usr/bin/env bash
# A level with a trip to the background in the middle: the pause panel opens on the way out,
# no frame is stepped while away, an app-open card greets the return, and the bot closes it,
# resumes from the pause panel and completes the level.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

if ! "$bin/fieldday" --headless --data-dir "$work" --scene "Gameplay Scene" --mode 1 --level 1 --autoplay \
    --until-complete --background-at 40 --away 60 --ads fill=1,latency=0.2 >"$work/out" 2>&1; then
  echo "FAIL: the level did not complete: $(tail -n 1 "$work/out")"
  echo "background: 0 passed, 1 failed"
  exit 1
fi
fail=0
# The wanted lines, in this order, each after the one before.
order=$(grep -n -F -e "App State changed to : Background" -e "Paused for the background: /Panels/Pause Panel is open." \
  -e "App State changed to : Foreground" -e "Showing app open ad." -e "autoplay: closing the ad" \
  -e "autoplay: resuming from the pause panel" "$work/log.txt" | sed -E 's/^[0-9]+:\[[^]]*\] [a-z]+: //')
want="App State changed to : Background
Paused for the background: /Panels/Pause Panel is open.
App State changed to : Foreground
Showing app open ad.
autoplay: closing the ad
autoplay: resuming from the pause panel"
# The first ads of the level are closed before the trip; only the lines from the trip on count.
trip=$(printf '%s\n' "$order" | sed -n '/App State changed to : Background/,$p' | awk '!seen[$0]++')
if [ "$trip" != "$want" ]; then
  echo "FAIL: the log's lines around the trip are out of order:"; printf '%s\n' "$trip"; fail=1
fi
grep -q "in the background at 40.000 s of game time for 60 s of the clock; back at 40.000 s of game time; 0 frames stepped while away" "$work/out" ||
  { echo "FAIL: $(grep 'in the background' "$work/out" || echo 'no trip line')"; fail=1; }
grep -q "level completed at" "$work/out" || { echo "FAIL: no completion line"; fail=1; }
if [ $fail -eq 0 ]; then echo "background: 1 passed, 0 failed"; else echo "background: 0 passed, 1 failed"; fi
exit $fail
