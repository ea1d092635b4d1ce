#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks of docs/performance.md: each contender in its
# own process, alternating in rotated order, medians with the machine's load.
# Usage: scripts/bench.sh [--smoke] [--rounds N] [--only startup,flow,png,headless,sprites]
#   --smoke: one short round of each, to prove they still run (CI); its figures mean nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"${GLIMMER_BUILD_JOBS:-8}" --target glimmer-fete bench_start_limit bench_flow \
  bench_png bench_render assets
# The window and SFML need a display: a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1200x24" python3 bench/run_bench.py --build build/release "$@"
fi
exec python3 bench/run_bench.py --build build/release "$@"
