#!/usr/bin/env bash
# Installs what is missing, builds the game with its assets and starts it in a window.
# Extra arguments go to the game (see README: --headless, --fullscreen, ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glimmer-fete assets
exec "$root/build/release/desktop/glimmer-fete" "$@"
