#!/usr/bin/env bash
# Sets up the machine, builds the game (only the window program, not the tests) and starts it.
# JOBS sets how many compile jobs run at once (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target rebound
exec ./build/release/tools/rebound "$@"
