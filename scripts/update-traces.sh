#!/usr/bin/env bash
# Stores the trace hashes of the screens' scripted plays (tests/game/screen_traces.txt) after an
# intended change of behaviour: builds the dev preset's game tests and runs the traced plays with
# GLIMMER_UPDATE_TRACES=1. The traces themselves land in build/dev/tests/game/traces/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
[ -d build/dev ] || cmake --preset dev >/dev/null
cmake --build --preset dev --target game_tests assets
traces=build/dev/tests/game/traces
mkdir -p "$traces"
GLIMMER_UPDATE_TRACES=1 build/dev/tests/game/game_tests --gtest_filter='Screens/ScreenTrace.*' --gtest_brief=1 \
  2>"$traces/update.log"
git --no-pager diff --stat -- tests/game/screen_traces.txt
