#!/usr/bin/env bash
# Plays a scripted throw on the first level in a real window under Xvfb (Mesa's software
# renderer), then checks the screenshots. Usage: tests/e2e/run.sh path/to/rebound
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rebound="$(realpath "${1:?usage: run.sh path/to/rebound}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$work"
# The game's own scripted-run report: one JSON line with the frame figures.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$rebound" --data "$work/data" --size 540x960 --script "$here/throw.script" \
    >"$work/run.json" 2>"$work/run.log" || { cat "$work/run.log"; exit 1; }
echo "e2e run: $(tail -n 1 "$work/run.json")"
python3 "$here/check_screenshot.py" "$work"
