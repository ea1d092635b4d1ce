#!/usr/bin/env bash
# The naming check of .clang-tidy over the engine (its sources, the public headers they include and
# the testing set), from a configured build's compile_commands.json. Any finding fails.
# Usage: scripts/tidy.sh [build folder]   (build/dev by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure the build first)" >&2
  exit 1
fi
cd "$root"
# The sources this build compiles (the web backend only builds for emscripten).
mapfile -t sources < <(find engine/src engine/testing -name '*.cpp' | sort |
  while read -r f; do grep -qF "\"$root/$f\"" "$build/compile_commands.json" && echo "$f"; done)
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# The header filter keeps the findings to the engine's own headers; system and SDL headers are not ours.
printf '%s\n' "${sources[@]}" |
  xargs -P 8 -n 4 "$tidy" -p "$build" --quiet --checks='-*,readability-identifier-naming' \
    --header-filter='/engine/(include|testing/include|src)/' --warnings-as-errors='*' >"$log" 2>&1 || true
if grep -qE "error:|Error while processing" "$log"; then
  grep -E "error:|Error while processing" "$log" | sort -u >&2
  echo "tidy: naming check failed" >&2
  exit 1
fi
echo "tidy: naming check clean (${#sources[@]} files)"
