#!/usr/bin/env bash
# Builds the game as a web page into build/web/ (index.html, rebound.js, rebound.wasm and
# rebound.data, the content), setting up what it needs first.
#   ./tools/web.sh          set up and build
#   ./tools/web.sh serve    build, then serve build/web/ on 127.0.0.1 (PORT, default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh web
# Emscripten's JavaScript optimiser needs Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$(./tools/web/deps.sh)
cmake --preset web -DREBOUND_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset web -j 4
site=build/web
mkdir -p "$site"
cp build/web-build/tools/web/rebound.html "$site/index.html"
cp build/web-build/tools/web/rebound.{js,wasm,data} "$site/"
echo "web: $site/ ($(du -ch "$site"/rebound.{js,wasm,data} | tail -1 | cut -f1))"

if [[ ${1:-} == serve ]]; then
  port=${PORT:-8080}
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
