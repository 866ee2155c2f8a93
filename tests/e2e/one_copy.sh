#!/usr/bin/env bash
# One copy of the game per data folder: a second start on a folder in use says so in one
# line, exits 1 and leaves the first copy's save alone; a copy killed with -9 leaves no lock.
# usage: one_copy.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
first=
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$work"' EXIT

d=$work/data
mkdir -p "$d"
"$bin/fieldday-save" set "$d/GameData" coins=4242 termsAccepted=true
# The first copy idles in the main menu, waiting for a scene it never reaches.
"$bin/fieldday" --headless --data-dir "$d" --until-scene "Gameplay Scene" --max-seconds 100000 \
    >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 200); do
    [ -s "$d/log.txt" ] && break
    sleep 0.05
done
[ -s "$d/log.txt" ] || fail "the first copy did not start"
before=$(cksum <"$d/GameData")

"$bin/fieldday" --headless --data-dir "$d" --until-scene "MainMenu Scene" --max-seconds 30 \
    >"$work/second.out" 2>"$work/second.err"
rc=$?
[ "$rc" = 1 ] || fail "a second copy on the folder exited $rc, expected 1"
[ "$(wc -l <"$work/second.err")" = 1 ] || fail "the refusal is not one line: $(cat "$work/second.err")"
grep -q "^fieldday: the data folder $d is in use by another copy of the game (process $first)$" \
    "$work/second.err" || fail "the refusal says: $(cat "$work/second.err")"
[ ! -s "$work/second.out" ] || fail "the second copy printed: $(cat "$work/second.out")"
[ "$(cksum <"$d/GameData")" = "$before" ] || fail "the second copy changed the save"
kill -0 "$first" 2>/dev/null || fail "the first copy ended: $(tail -3 "$work/first.out")"

# Killed without notice: the folder is free at once for the next start.
kill -9 "$first"
wait "$first" 2>/dev/null
first=
"$bin/fieldday" --headless --data-dir "$d" --until-scene "MainMenu Scene" --max-seconds 30 \
    >"$work/third.out" 2>&1
rc=$?
[ "$rc" = 0 ] || fail "a start after the kill exited $rc: $(tail -3 "$work/third.out")"
"$bin/fieldday-save" show "$d/GameData" | grep -q '"coins": 4242' ||
    fail "the save lost its coins: $("$bin/fieldday-save" show "$d/GameData")"

finish "one copy"
