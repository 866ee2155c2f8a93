#!/usr/bin/env bash
# The game and fieldday-save against hostile data folders and arguments: nothing hangs,
# nothing is lost, and every failure is reported as one.
# usage: save_faults.sh BIN_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
fixtures="$2/tests/fixtures/save"

# game EXPECTED_STATUS DIR ARGS...: a headless run to the main menu, killed if it hangs.
game() {
    local expected=$1 dir=$2
    shift 2
    timeout 60 "$bin/fieldday" --headless --data-dir "$dir" --until-scene "MainMenu Scene" \
        --max-seconds 30 "$@" >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" != "$expected" ]; then
        fail "fieldday in $dir $* exited $status, expected $expected: $(cat "$work/err")"
        return 1
    fi
}
tool() {  # tool EXPECTED_STATUS ARGS...
    local expected=$1
    shift
    timeout 20 "$bin/fieldday-save" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" = "$expected" ] || { fail "fieldday-save $* exited $status, expected $expected: $(cat "$work/err")"; return 1; }
}

# FIFOs in place of the save and the preferences: start-up goes on, the FIFO is kept aside.
d="$work/fifo"
mkdir -p "$d"
mkfifo "$d/GameData" "$d/preferences.json"
game 0 "$d" && {
    [ -f "$d/GameData" ] || fail "the FIFO GameData was not replaced by a record"
    [ -p "$(ls -d "$d"/GameData.unreadable-* 2>/dev/null | head -1)" ] || fail "the FIFO was not kept aside"
    grep -q "preferences .* not read: is not a regular file" "$d/log.txt" || fail "the FIFO preferences were not reported"
}
d="$work/fifo-log"
mkdir -p "$d"
mkfifo "$d/log.txt"
game 0 "$d" && { grep -q "log file $d/log.txt is not a regular file" "$work/err" || fail "the FIFO log was not reported: $(cat "$work/err")"; }
mkfifo "$work/pipe"
tool 1 show "$work/pipe" && { grep -q "is not a regular file" "$work/err" || fail "show FIFO said: $(cat "$work/err")"; }
tool 1 set "$work/pipe" coins=5 && { [ -p "$work/pipe" ] || fail "set replaced the FIFO"; }

# A save through a link replaces the linked file and keeps the link.
d="$work/link"
mkdir -p "$d" "$work/elsewhere"
cp "$fixtures/progress.bin" "$work/elsewhere/save.bin"
ln -s "$work/elsewhere/save.bin" "$d/GameData"
game 0 "$d" && {
    [ -L "$d/GameData" ] || fail "the GameData link was replaced by a file"
    tool 0 show "$work/elsewhere/save.bin" && { grep -q '"coins": -250' "$work/out" || fail "the linked save lost its progress: $(cat "$work/out")"; }
}

# A data folder that is a file: said plainly, and the run ends as one whose save failed.
touch "$work/afile"
game 4 "$work/afile" && {
    grep -q "data folder $work/afile is a file, not a folder" "$work/err" || fail "the folder problem was not named: $(cat "$work/err")"
    grep -q "progress could not be saved" "$work/err" || fail "no closing line about the save: $(cat "$work/err")"
}

# A disk that takes no more bytes (a file size limit): the old record stays, exit 4; the tool
# exits 1 with the reason and leaves the file alone.
d="$work/full"
mkdir -p "$d"
cp "$fixtures/progress.bin" "$d/GameData"
: >"$d/log.txt"
# Under the limit only pipes take output; the shell itself must not die of the signal.
limited() { (trap '' XFSZ; ulimit -f 0; "$@" 2>&1; echo "status $?"); }
out=$(limited timeout 60 "$bin/fieldday" --headless --data-dir "$d" --until-scene "MainMenu Scene" --max-seconds 30)
grep -q '^status 4$' <<<"$out" || fail "a run that could not save did not exit 4: $out"
grep -q 'progress could not be saved: .*File too large' <<<"$out" || fail "the run gave no reason: $out"
cmp -s "$d/GameData" "$fixtures/progress.bin" || fail "the failed save changed GameData"
[ -z "$(ls -A "$d" | grep '\.tmp$')" ] || fail "the failed save left a temporary: $(ls -A "$d")"
out=$(limited timeout 20 "$bin/fieldday-save" set "$d/GameData" coins=1)
grep -q '^status 1$' <<<"$out" || fail "a set that could not save did not exit 1: $out"
grep -q "File too large" <<<"$out" || fail "set gave no reason: $out"
cmp -s "$d/GameData" "$fixtures/progress.bin" || fail "the failed set changed GameData"

# Bad arguments exit 2 at once instead of running on.
for args in "--scene Nope" "--until-scene Nope" "--fixed-dt 1e-30" "--ads off,fill=0.5" "--seed 18446744073709551616"; do
    # shellcheck disable=SC2086
    timeout 20 "$bin/fieldday" --headless --data-dir "$work/args" $args >/dev/null 2>&1
    status=$?
    [ "$status" = 2 ] || fail "fieldday $args exited $status, expected 2"
done
"$bin/fieldday" --help | grep -q "4 progress could not be saved" || fail "--help does not name exit status 4"

# A save kept aside comes back with restore once it reads; one that does not read is refused.
d="$work/restore"
mkdir -p "$d"
cp "$fixtures/finished.bin" "$d/GameData.unreadable-20260101-000000"
cp "$fixtures/default.bin" "$d/GameData"
tool 0 restore "$d/GameData.unreadable-20260101-000000" "$d/GameData" &&
    { cmp -s "$d/GameData" "$fixtures/finished.bin" || fail "restore did not bring the record back"; }
tool 1 restore "$fixtures/truncated.bin" "$d/GameData" &&
    { grep -q "truncated at byte 150.*left unchanged" "$work/err" || fail "restore said: $(cat "$work/err")"; }
cmp -s "$d/GameData" "$fixtures/finished.bin" || fail "a refused restore changed the target"

# Values JSON cannot hold are shown apart.
cp "$fixtures/default.bin" "$work/nan"
printf '\x00\x00\xc0\x7f' | dd of="$work/nan" bs=1 seek=300 conv=notrunc status=none
tool 0 show "$work/nan" && { grep -q '"musicVolume": "NaN"' "$work/out" || fail "NaN shown as $(grep musicVolume "$work/out")"; }

finish save_faults
