#!/usr/bin/env bash
# Sets up the machine, builds with warnings as errors and runs every test, proves every level
# (rebound-sim check) and that one throw at any aim ends it soon (rebound-sim sweep), plays a
# scripted throw in a real window under Xvfb and checks its screenshots, then runs the tests
# again under the address and undefined-behaviour sanitizers; last, builds the web page and
# plays it in headless Chromium as a phone.
# JOBS sets how many compile and test jobs run at once (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
jobs=${JOBS:-$(nproc)}

echo "== fuzz: save-file reader"
./fuzz/run.sh 60

for preset in ci asan; do
  echo "== ${preset}: build"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "== ${preset}: test"
  ctest --preset "${preset}" -j "${jobs}"
  if [[ ${preset} == ci ]]; then
    echo "== ci: every level won within its budget, with 3 stars, and its recorded plan still wins"
    check_data=$(mktemp -d)
    build/ci/tools/rebound-sim --data "${check_data}" check --jobs "${jobs}"
    rm -rf "${check_data}"
    echo "== ci: one throw at every aim of every level, each won or lost soon after its shield's lifetime"
    sweep_data=$(mktemp -d)
    build/ci/tools/rebound-sim --data "${sweep_data}" sweep --jobs "${jobs}"
    rm -rf "${sweep_data}"
    echo "== ci: end-to-end, windowed"
    ./tests/e2e/run.sh build/ci/tools/rebound
  fi
done

echo "== web: build, then the page in headless Chromium as a phone"
./tests/web/run.sh
