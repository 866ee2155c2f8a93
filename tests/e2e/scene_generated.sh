#!/usr/bin/env bash
# The checked-in gameplay scene is what tools/scene writes: regenerate it into a scratch
# folder and compare. After editing the generator or a prefab it places, run
# python3 tools/scene/gameplay.py and commit the scene with it.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
src=$2
if ! python3 -B "$src/tools/scene/gameplay.py" "$work" >/dev/null; then
  echo "FAIL: tools/scene/gameplay.py did not run"
  exit 1
fi
if ! diff -u "$src/assets/scenes/gameplay.json" "$work/gameplay.json" >"$work/diff"; then
  echo "FAIL: assets/scenes/gameplay.json differs from what tools/scene/gameplay.py writes:"
  head -n 40 "$work/diff"
  exit 1
fi
echo "gameplay scene matches its generator"
