#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only the
# missing ones, so running it again costs nothing. `setup.sh web` adds what the
# WebAssembly build and its browser test need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  libsdl2-dev libbullet-dev libopenal-dev nlohmann-json3-dev
  libepoxy-dev libstb-dev fonts-dejavu-core
  # the windowed end-to-end test: a virtual display and Mesa's software GL / GLES
  xvfb xauth libgl1-mesa-dri libegl1 libgles2 libglx-mesa0 python3
)
if [[ ${1:-} == web ]]; then
  # the compiler, `apt-get source` for Bullet's sources, and the browser the test drives
  packages+=(emscripten dpkg-dev chromium nodejs)
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ ${1:-} == web ]]; then
  # The browser test drives the system's Chromium through this package, kept in the web cache.
  node_dir=$("$(dirname "$0")/web/cache-dir.sh")/node
  if [[ ! -d $node_dir/node_modules/playwright-core ]]; then
    echo "setup: installing playwright-core into $node_dir"
    mkdir -p "$node_dir"
    npm install --prefix "$node_dir" --no-audit --no-fund --silent playwright-core@1.66.1
  fi
fi
