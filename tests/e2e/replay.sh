#!/usr/bin/env bash
# A recorded chaos run, replayed headless into a fresh folder, ends in the same saved bytes,
# from a fresh start and from a save further on; so does a run recorded in a window (real
# frame times, loads in the background) when a display is there. A replay refuses a folder
# that holds a game, and a file that is not a recording.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
fail=0

same() {  # same NAME: the replay of NAME.rec into NAME-replay ends in NAME's GameData
  local name=$1
  if ! "$bin/fieldday" --headless --replay "$work/$name.rec" --data-dir "$work/$name-replay" \
      >"$work/$name-replay.out" 2>&1; then
    echo "FAIL $name: the replay exited $?: $(tail -n 1 "$work/$name-replay.out")"; fail=1; return
  fi
  if ! cmp -s "$work/$name/GameData" "$work/$name-replay/GameData"; then
    echo "FAIL $name: the replay saved other bytes:"
    "$bin/fieldday-save" show "$work/$name/GameData" | tr -d ' \n'; echo
    "$bin/fieldday-save" show "$work/$name-replay/GameData" | tr -d ' \n'; echo
    fail=1
  fi
}

levels=2
[ "${FD_E2E_SAMPLE:-0}" = 1 ] && levels=1
"$bin/fieldday" --headless --data-dir "$work/fresh" --autoplay --chaos 5 --ads fill=1,latency=0.3 \
  --levels $levels --record "$work/fresh.rec" >"$work/fresh.out" 2>&1 ||
  { echo "FAIL fresh: the recorded run exited $?: $(tail -n 1 "$work/fresh.out")"; fail=1; }
same fresh

mkdir -p "$work/later"
"$bin/fieldday-save" set "$work/later/GameData" termsAccepted=true modeUnlocked=2 mode1_Level=6 \
  coins=-300 >/dev/null
"$bin/fieldday" --headless --data-dir "$work/later" --autoplay --chaos 6 --seed 9 --ads fill=0.5 \
  --levels 1 --background-at 20 --away 7200 --record "$work/later.rec" >"$work/later.out" 2>&1 ||
  { echo "FAIL later: the recorded run exited $?: $(tail -n 1 "$work/later.out")"; fail=1; }
same later

if [ -n "${DISPLAY:-}" ] && [ "${FD_E2E_SAMPLE:-0}" != 1 ]; then
  # The bot in a window from the launch to the farm (the loads in the background, the menu,
  # the yard's walk and rent): frames last what they last, and the recording keeps each one.
  timeout 600 "$bin/fieldday" --data-dir "$work/window" --window 960x540 --quality 0 --autoplay \
    --ads off --until-scene "Gameplay Scene" --record "$work/window.rec" >"$work/window.out" 2>&1 ||
    { echo "FAIL window: the recorded run exited $?: $(tail -n 1 "$work/window.out")"; fail=1; }
  same window
fi

"$bin/fieldday" --headless --replay "$work/fresh.rec" --data-dir "$work/fresh" >/dev/null 2>&1
rc=$?
[ $rc -eq 2 ] || { echo "FAIL: a replay into a folder with a game exited $rc, expected 2"; fail=1; }
echo '{"not": "a recording"}' >"$work/bad.rec"
"$bin/fieldday" --headless --replay "$work/bad.rec" --data-dir "$work/bad" 2>"$work/bad.out"
rc=$?
[ $rc -eq 1 ] && grep -q 'bad.rec line 1: not a recording' "$work/bad.out" ||
  { echo "FAIL: a bad recording exited $rc: $(cat "$work/bad.out")"; fail=1; }

[ $fail -eq 0 ] && echo "replay: all checks passed"
exit $fail
