#!/usr/bin/env bash
# The long random play: both monkey walks (Monkey.* in the game tests), each for HOURS of
# simulated play, once per seed, under ASan + UBSan by default, a few at a time. Prints one line
# per walk and a total; any fault fails the script and keeps the walk's output in build/soak/.
# Usage: scripts/soak.sh [hours] [seeds] [preset]   e.g. scripts/soak.sh 10 "1 2 3 4 5 6 7" asan
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
hours="${1:-10}"
seeds="${2:-1 2 3 4 5 6 7}"
preset="${3:-asan}"
cd "$root"
[ -d "build/$preset" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target game_tests
out="build/soak"
mkdir -p "$out"
minutes=$(awk "BEGIN { print $hours * 60 }")
jobs="${GLIMMER_SOAK_JOBS:-4}"
failed=0
walks=0
run() {
  local walk="$1" seed="$2"
  local log="$out/$walk-$seed.log"
  if GLIMMER_SOAK_MINUTES="$minutes" GLIMMER_MONKEY_SEED="$seed" \
     LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp" \
     "build/$preset/tests/game/game_tests" --gtest_filter="Monkey.$walk" >"$log" 2>&1; then
    echo "ok    $walk seed $seed: $minutes simulated minutes in $(grep -o '[0-9]* ms)' "$log" | tail -1 | tr -d ')')"
    rm -f "$log"
  else
    echo "FAIL  $walk seed $seed: see $log"
    return 1
  fi
}
for seed in $seeds; do
  for walk in RandomPlayNeverStopsTheGame HostilePlayKeepsTheGameAnsweringAndItsSettingsReadable; do
    run "$walk" "$seed" &
    walks=$((walks + 1))
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=$((failed + 1)); done
  done
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=$((failed + 1)); done
echo "$walks walks, $(awk "BEGIN { print $walks * $minutes }") simulated minutes in all, $failed failed"
[ "$failed" -eq 0 ]
