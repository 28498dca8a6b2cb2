#!/usr/bin/env bash
# Sets up the machine, builds with warnings as errors and runs every test, then does the same
# under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
jobs=$(nproc)

echo "== fuzz: save-file reader"
./fuzz/run.sh 60

for preset in ci asan; do
  echo "== ${preset}: build"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "== ${preset}: test"
  ctest --preset "${preset}" -j "${jobs}"
done
