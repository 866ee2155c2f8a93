#!/usr/bin/env bash
# End-to-end run of fieldday-save: show and set on copies of the saved fixtures.
# usage: save_tool.sh BIN_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
tool="$bin/fieldday-save"
fixtures="$2/tests/fixtures/save"

# run EXPECTED_STATUS ARGS...: runs the tool, keeps stdout and stderr in $out and $err.
run() {
    local expected=$1
    shift
    "$tool" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ "$status" != "$expected" ]; then
        fail "'$*' exited $status, expected $expected (stderr: $err)"
        return 1
    fi
}

# The tool's output with the layout's spaces and newlines removed (no value holds either).
compact() { tr -d ' \n' <<<"$1"; }

# The tool's JSON for a fixture must hold exactly the README's values, in field order.
expect_show() {
    local file=$1 want=$2
    run 0 show "$file" || return
    local got
    got=$(compact "$out")
    [ "$got" = "$want" ] || fail "show $file gave $got, expected $want"
    [ -z "$err" ] || fail "show $file wrote to stderr: $err"
}

expect_show "$fixtures/default.bin" \
    '{"modeUnlocked":1,"mode1_Level":1,"mode3_Level":1,"mode5_Level":1,"mode7_Level":1,"mode9_Level":1,"rank":1,"coins":1000,"control":1,"musicVolume":0.5,"termsAccepted":false}'
expect_show "$fixtures/progress.bin" \
    '{"modeUnlocked":4,"mode1_Level":2,"mode3_Level":6,"mode5_Level":3,"mode7_Level":1,"mode9_Level":1,"rank":5,"coins":-250,"control":2,"musicVolume":0.25,"termsAccepted":true}'
expect_show "$fixtures/finished.bin" \
    '{"modeUnlocked":10,"mode1_Level":6,"mode3_Level":6,"mode5_Level":6,"mode7_Level":6,"mode9_Level":6,"rank":31,"coins":48250,"control":1,"musicVolume":1.0,"termsAccepted":true}'

# Refusals: one line on stderr naming the file and why, nothing on stdout.
expect_refusal() {
    local status=$1 pattern=$2
    shift 2
    run "$status" "$@" || return
    [ -z "$out" ] || fail "'$*' printed to stdout: $out"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "'$*' wrote more than one line: $err"
    grep -q -- "$pattern" <<<"$err" || fail "'$*' said '$err', expected '$pattern'"
}

expect_refusal 1 "^$fixtures/other-class.bin: not a progress record: holds an object of class OtherRecord" \
    show "$fixtures/other-class.bin"
expect_refusal 1 "^$fixtures/truncated.bin: not a progress record: truncated at byte 150" \
    show "$fixtures/truncated.bin"
expect_refusal 1 "^$work/absent: cannot read" show "$work/absent"

# set on a missing file starts from the defaults; writing the progress values by hand must
# give the fixture's bytes exactly.
run 0 set "$work/new" modeUnlocked=4 mode1_Level=2 mode3_Level=6 mode5_Level=3 rank=5 \
    coins=-250 control=2 musicVolume=0.25 termsAccepted=true &&
    { cmp -s "$work/new" "$fixtures/progress.bin" || fail "set from defaults differs from progress.bin"; }
[ "$(ls -A "$work")" = "$(printf 'err\nnew\nout')" ] || fail "set left other files: $(ls -A "$work")"

# set keeps the fields it is not given, and the last assignment of a field wins.
cp "$fixtures/finished.bin" "$work/edit"
run 0 set "$work/edit" coins=12 coins=7 termsAccepted=0 &&
    run 0 show "$work/edit" &&
    {
        [ "$(compact "$out")" = '{"modeUnlocked":10,"mode1_Level":6,"mode3_Level":6,"mode5_Level":6,"mode7_Level":6,"mode9_Level":6,"rank":31,"coins":7,"control":1,"musicVolume":1.0,"termsAccepted":false}' ] ||
            fail "set coins/termsAccepted gave $out"
    }

# Bad assignments: one line, exit 1, and the file keeps its bytes even when an earlier
# assignment on the same line was good.
cp "$fixtures/progress.bin" "$work/keep"
for bad in coins=abc coins=2147483648 coins=1.5 coins= musicVolume=nan musicVolume=1e50 \
    termsAccepted=yes nosuchfield=1; do
    expect_refusal 1 "^$work/keep: " set "$work/keep" rank=9 "$bad"
    cmp -s "$work/keep" "$fixtures/progress.bin" || fail "set with $bad changed the file"
done
[ ! -e "$work/absent" ] || fail "a refused set created a file"
expect_refusal 1 "no field named 'nosuchfield'" set "$work/absent" nosuchfield=1
[ ! -e "$work/absent" ] || fail "a refused set on a missing file created it"

# A file that is not a record is refused, not overwritten with the defaults.
cp "$fixtures/other-class.bin" "$work/other"
expect_refusal 1 "not a progress record" set "$work/other" coins=1
cmp -s "$work/other" "$fixtures/other-class.bin" || fail "set overwrote a file of another class"

# The writer refuses what the reader refuses: a FIFO, a device, and links to them stay what
# they are. The device is a null device made here (as root), never the machine's own.
mkdir "$work/nodes"
mkfifo "$work/nodes/fifo"
ln -s fifo "$work/nodes/to-fifo"
targets="fifo to-fifo"
if mknod "$work/nodes/null" c 1 3 2>/dev/null; then
    ln -s "$work/nodes/null" "$work/nodes/to-null"
    targets="$targets null to-null"
fi
for t in $targets; do
    want=fifo
    case $t in *null) want="character special file" ;; esac
    expect_refusal 1 "is not a regular file" restore "$fixtures/progress.bin" "$work/nodes/$t"
    expect_refusal 1 "is not a regular file" set "$work/nodes/$t" coins=1
    got=$(stat -L -c %F "$work/nodes/$t")
    [ "$got" = "$want" ] || fail "$t is now a $got"
done
[ -z "$(find "$work/nodes" -name '*.tmp')" ] || fail "a refused write left a temporary"

# Usage errors exit 2 with the usage text; --help exits 0 with it on stdout.
for args in "" "show" "show a b" "set $work/keep" "set $work/keep coins" "set $work/keep =1" "frobnicate x"; do
    # shellcheck disable=SC2086
    run 2 $args && { grep -q '^usage: fieldday-save' <<<"$err" || fail "'$args' printed no usage"; }
done
cmp -s "$work/keep" "$fixtures/progress.bin" || fail "a usage error changed the file"
run 0 --help && { grep -q '^usage: fieldday-save' <<<"$out" || fail "--help printed no usage"; }

finish save_tool
