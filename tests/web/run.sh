#!/usr/bin/env bash
# Builds the web page and plays it in headless Chromium emulating a phone, then checks the
# screenshots as the windowed end-to-end test does. Usage: tests/web/run.sh [--measure]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
"$root/tools/web.sh" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
NODE_PATH="$("$root/tools/web/cache-dir.sh")/node/node_modules" node "$here/browser_test.js" "$root/build/web" "$work" "$@"
python3 "$root/tests/e2e/check_screenshot.py" "$work" aim flight completed
