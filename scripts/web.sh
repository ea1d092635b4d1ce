#!/usr/bin/env bash
# Builds the browser game into build/web/ (the page, glimmer-fete.js and .wasm, the asset
# packages): installs what is missing, generates the asset set with the dev build, builds the
# libraries once into the cache folder (scripts/web-deps.sh), then the web preset.
# Usage: scripts/web.sh [serve [PORT]]   (serve: then serves build/web/ on 127.0.0.1, port 8080)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
[ -f build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
cmake --build --preset dev --target assets
prefix="$(bash scripts/web-deps.sh)"
cmake --preset web -DGLIMMER_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset web
du -ch build/web/*.wasm build/web/*.js build/web/*.pack | tail -n 1 | sed 's/total/build\/web: in all/'
if [ "${1:-}" = serve ]; then
  port="${2:-8080}"
  echo "serving build/web/ on http://127.0.0.1:$port/"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi
