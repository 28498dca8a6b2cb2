#!/usr/bin/env bash
# Sets up the machine, builds and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/tools/rebound "$@"
