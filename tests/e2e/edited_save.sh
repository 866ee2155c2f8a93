#!/usr/bin/env bash
# An edited save whose numbers are out of range plays as the nearest valid record: the bot
# plays a level from the launch through the menu and the yard, and the out-of-range value
# stays on disk until that level completes.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
status=0

for edit in modeUnlocked=0 mode1_Level=0 modeUnlocked=-7 mode1_Level=-1; do
  dir="$work/${edit%%=*}${edit#*=}"
  mkdir -p "$dir"
  "$bin/fieldday" --headless --data-dir "$dir" --until-scene "MainMenu Scene" --max-seconds 60 \
    >"$dir/first" 2>&1 || { echo "FAIL $edit: first start: $(tail -n 1 "$dir/first")"; status=1; continue; }
  "$bin/fieldday-save" set "$dir/GameData" "$edit" >/dev/null || { echo "FAIL $edit: set"; status=1; continue; }
  if ! "$bin/fieldday" --headless --data-dir "$dir" --autoplay --levels 1 --ads off \
      --max-seconds 600 >"$dir/out" 2>&1; then
    echo "FAIL $edit: the bot did not play the level: $(tail -n 1 "$dir/out")"
    status=1
    continue
  fi
  saved=$("$bin/fieldday-save" show "$dir/GameData")
  # Wheat ploughing was played: the record is back in range and wheat has moved on.
  if ! grep -q '"modeUnlocked": 1,' <<<"$saved" || ! grep -q '"mode1_Level": 2,' <<<"$saved"; then
    echo "FAIL $edit: saved record after the level: $saved"
    status=1
    continue
  fi
  echo "ok $edit"
done
exit $status
