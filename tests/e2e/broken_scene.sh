#!/usr/bin/env bash
# A scene that cannot load after the launch (missing, truncated, or naming a missing prefab):
# the run ends with exit 1 and the reason instead of waiting on the old screen, and the yard's
# rent for the farm that never loaded is given back.
# usage: broken_scene.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
src=$2

# assets_with NAME: a copy of the assets made of links, with the gameplay scene's file linked
# afresh so that one case can change it without touching the others or the real one.
assets_with() {
    local a="$work/$1/assets"
    mkdir -p "$work/$1"
    cp -rs "$(cd "$src/assets" && pwd)" "$a"
    echo "$a"
}

check() {  # check NAME REASON-PATTERN: the bot from the launch meets the broken farm
    local name=$1 pattern=$2
    local d="$work/$name/data"
    mkdir -p "$d"
    FIELDDAY_ASSETS="$work/$name/assets" timeout 300 "$bin/fieldday" --headless --data-dir "$d" \
        --autoplay --levels 1 --ads off >"$work/$name/out" 2>"$work/$name/err"
    local rc=$?
    [ "$rc" = 1 ] || fail "$name: exited $rc, expected 1 ($(tail -2 "$work/$name/err"))"
    tail -1 "$work/$name/err" | grep -q "^fieldday: scene \"Gameplay Scene\" refused: .*$pattern" ||
        fail "$name: the last line says: $(tail -1 "$work/$name/err")"
    grep -q "error: scene \"Gameplay Scene\" refused" "$d/log.txt" || fail "$name: not in the log"
    local coins
    coins=$("$bin/fieldday-save" show "$d/GameData" | grep '"coins"')
    [[ "$coins" == *'"coins": 1000,'* ]] || fail "$name: the yard kept its charge: $coins"
}

a=$(assets_with missing)
rm "$a/scenes/gameplay.json"
check missing "cannot be opened"

a=$(assets_with truncated)
rm "$a/scenes/gameplay.json"
head -c 5000 "$src/assets/scenes/gameplay.json" >"$a/scenes/gameplay.json"
check truncated "is not valid JSON"

a=$(assets_with prefab)
rm "$a/prefabs/gameplay/CropHeap.json"
check prefab "CropHeap"

finish "broken scene"
