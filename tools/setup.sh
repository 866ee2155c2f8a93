#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any are missing. Safe to run repeatedly.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libbox2d-dev libglm-dev
  nlohmann-json3-dev libstb-dev libfmt-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
