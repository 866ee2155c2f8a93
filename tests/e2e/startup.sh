#!/usr/bin/env bash
# The start-up chain from the command line: a fresh folder, and folders with a bad save.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
src=$2
fail=0

check() {  # check NAME FIXTURE-OR-EMPTY EXPECTED-ERROR-LINES
  local dir="$work/$1"
  mkdir -p "$dir"
  [ -n "$2" ] && cp "$src/tests/fixtures/save/$2" "$dir/GameData"
  if ! "$bin/fieldday" --headless --data-dir "$dir" --until-scene "MainMenu Scene" --max-seconds 30 2>"$dir/stderr"; then
    echo "FAIL $1: fieldday did not reach the main menu"; cat "$dir/stderr"; fail=1; return
  fi
  local errors
  errors=$(grep -c ' error: ' "$dir/log.txt" || true)
  if [ "$errors" != "$3" ]; then echo "FAIL $1: $errors error lines, expected $3"; cat "$dir/log.txt"; fail=1; fi
  local json
  json=$(saved_record "$dir")
  local want='{"modeUnlocked":1,"mode1_Level":1,"mode3_Level":1,"mode5_Level":1,"mode7_Level":1,"mode9_Level":1,"rank":1,"coins":1000,"control":1,"musicVolume":0.5,"termsAccepted":true}'
  if [ "$json" != "$want" ]; then echo "FAIL $1: saved record is $json"; fail=1; fi
  # A file the game could not read is kept, byte for byte, beside the new record.
  if [ -n "$2" ]; then
    local kept
    kept=$(ls "$dir"/GameData.unreadable-* 2>/dev/null | head -1)
    if ! cmp -s "$kept" "$src/tests/fixtures/save/$2"; then echo "FAIL $1: $2 was not kept aside"; fail=1; fi
  fi
}

check fresh "" 0
check truncated truncated.bin 1
check foreign other-class.bin 1

# Bad arguments print the usage and exit 2; an unreached scene exits 3.
"$bin/fieldday" --headless --mode 11 >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || { echo "FAIL: bad --mode exited $rc, expected 2"; fail=1; }
"$bin/fieldday" --headless --data-dir "$work/short" --until-scene "MainMenu Scene" --max-seconds 1 >/dev/null 2>&1; rc=$?
[ $rc -eq 3 ] || { echo "FAIL: unreached scene exited $rc, expected 3"; fail=1; }
# ... and without --max-seconds too, after the default limit: no bot ever leaves the menu.
timeout 300 "$bin/fieldday" --headless --data-dir "$work/never" --fixed-dt 0.1 --until-scene "Gameplay Scene" >/dev/null 2>"$work/never.err"; rc=$?
[ $rc -eq 3 ] || { echo "FAIL: a scene never reached exited $rc, expected 3"; fail=1; }
grep -q '"Gameplay Scene" not reached in 900.0 s of game time' "$work/never.err" ||
  { echo "FAIL: the unreached scene said: $(tail -1 "$work/never.err")"; fail=1; }

[ $fail -eq 0 ] && echo "startup: all checks passed"
exit $fail
