# Sourced by the end-to-end scripts, which all take BIN_DIR first: a scratch folder removed at
# exit, a failure count with its closing line, and the checks of a saved record.
# (Not named .sh: every .sh here is a test of its own.)
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# finish NAME: the closing line; exits 1 when anything failed.
finish() {
    if [ "$failures" != 0 ]; then
        echo "$failures failure(s)" >&2
        exit 1
    fi
    echo "$1: all checks passed"
}

# saved_record DIR: the record in DIR/GameData as JSON with no spaces or newlines (no value
# holds either), for matching pieces such as '"coins":2500'.
saved_record() {
    "$bin/fieldday-save" show "$1/GameData" | tr -d ' \n'
}

# record_holds LABEL DIR WANT...: says which WANT pieces the saved record lacks; non-zero if any.
record_holds() {
    local label=$1 dir=$2 json want bad=0
    shift 2
    json=$(saved_record "$dir")
    for want in "$@"; do
        case "$json" in *"$want"*) ;; *) echo "FAIL $label: saved record $json lacks $want"; bad=1 ;; esac
    done
    return $bad
}

# play_to_menu NAME ADS MODE LEVEL EVENT WANT...: the bot plays the level from the farm in
# $work/NAME (a save put there first is kept) and leaves by the completion panel for the main
# menu; the saved record must hold every WANT and the analytics log EVENT. Non-zero on a
# failure, so that plays may run side by side as background jobs.
play_to_menu() {
    local name=$1 ads=$2 mode=$3 level=$4 event=$5
    shift 5
    local dir="$work/$name" bad=0
    mkdir -p "$dir"
    if ! "$bin/fieldday" --headless --data-dir "$dir" --scene "Gameplay Scene" --mode "$mode" \
        --level "$level" --autoplay --ads "$ads" --until-scene "MainMenu Scene" --max-seconds 900 \
        >"$dir/out" 2>&1; then
        echo "FAIL $name: did not reach the main menu: $(tail -n 1 "$dir/out")"
        return 1
    fi
    record_holds "$name" "$dir" "$@" || bad=1
    grep -q "\"event\":\"$event\"" "$dir/analytics.jsonl" || { echo "FAIL $name: no $event event"; bad=1; }
    return $bad
}
