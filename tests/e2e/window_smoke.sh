#!/usr/bin/env bash
# The windowed game end to end under a virtual X server: from launch to the main menu in a
# window of a size other than the UI's reference, exiting 0, with nothing in the error log;
# the assets root and media errors.
# The screenshots of the same chain are looked at by fd_tests (WindowSmoke.*).
# usage: window_smoke.sh BIN_DIR SOURCE_DIR
set -uo pipefail
game="$1/fieldday"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: no xvfb-run"
    exit 0
fi
# Mesa's driver is unloaded before the leak check of a sanitizer build runs, so its
# allocations cannot be told from ours; the game's own leaks are caught by the headless suites.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data" --window 960x540 \
    --until-scene "MainMenu Scene" --max-seconds 15 >"$work/out" 2>&1
status=$?
if [ "$status" != 0 ]; then
    fail "the game did not reach the main menu in a window (exit $status): $(tail -5 "$work/out")"
fi
if [ ! -s "$work/data/log.txt" ]; then
    fail "the run left no log in its data folder"
elif grep -q "error" "$work/data/log.txt"; then
    fail "errors on the way to the main menu: $(grep "error" "$work/data/log.txt" | head -3)"
fi

# One assets root for everything: FIELDDAY_ASSETS names the fonts and sounds of the window too.
# The copy is made of links; each case takes one file out of it. The dummy audio driver gives
# a device, so that the sounds are loaded.
cp -rs "$(cd "$2/assets" && pwd)" "$work/assets"
rm "$work/assets/audio/menu_music.wav"
SDL_AUDIODRIVER=dummy FIELDDAY_ASSETS="$work/assets" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --data-dir "$work/nosound" --until-scene "MainMenu Scene" --max-seconds 15 \
    >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || fail "without a sound the game exited $status: $(tail -3 "$work/err")"
missing="sound menu_music not found in $work/assets/audio"
grep -q "$missing" "$work/nosound/log.txt" 2>/dev/null || fail "the missing sound is not in log.txt"
grep -q "$missing" "$work/err" || fail "the missing sound is not on stderr"
[ ! -s "$work/out" ] || fail "media errors went to stdout: $(head -3 "$work/out")"

# Without its font the game has no texts: it does not start, and says why in one line.
rm "$work/assets/fonts/DejaVuSans-Bold.ttf"
FIELDDAY_ASSETS="$work/assets" xvfb-run -a -s "-screen 0 1280x720x24" "$game" \
    --data-dir "$work/nofont" --until-scene "MainMenu Scene" --max-seconds 15 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "without a font the game exited $status, expected 1"
grep -q "^fieldday: .*cannot open font $work/assets/fonts/DejaVuSans-Bold.ttf" "$work/err" ||
    fail "without a font the game said: $(cat "$work/err")"

# Bad arguments are refused before any window opens.
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data" --screenshot "$work/x.png" \
    >"$work/out" 2>&1
status=$?
[ "$status" = 2 ] || fail "--screenshot without --at exited $status, expected 2"

finish "window smoke"
