#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only the
# missing ones, so running it again costs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  libsdl2-dev libbullet-dev libopenal-dev nlohmann-json3-dev
  libepoxy-dev libstb-dev fonts-dejavu-core
  # the windowed end-to-end test: a virtual display and Mesa's software GL / GLES
  xvfb xauth libgl1-mesa-dri libegl1 libgles2 libglx-mesa0 python3
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
