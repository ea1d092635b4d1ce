#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (with the asset set), runs the naming check on
# the engine and then every test.
# Usage: scripts/test.sh [preset]   (dev by default; asan for the sanitizer build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-dev}"
cd "$root"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
bash scripts/tidy.sh "build/$preset"
# The window smoke test needs a display: give it a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset"
fi
exec ctest --preset "$preset"
