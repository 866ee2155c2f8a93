#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures DIR with the options and builds into it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
jobs=$(nproc)
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
if ! cmake --build "$dir" -j "$jobs"; then
  # A unity build fails where two files of one batch define the same file-local name; the
  # files are still sound, so build them one by one (and list the clash in FD_UNITY_ALONE).
  grep -q '^CMAKE_UNITY_BUILD:BOOL=ON' "$dir/CMakeCache.txt" || exit 1
  echo "build.sh: the unity build failed; building file by file" >&2
  cmake -S "$root" -B "$dir" -DCMAKE_UNITY_BUILD=OFF >/dev/null
  cmake --build "$dir" -j "$jobs"
fi
