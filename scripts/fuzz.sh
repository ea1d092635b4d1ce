#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for SECONDS on its seeds
# and dictionary, all at once; a crash, a sanitizer report or a broken promise of a reader fails
# the script and leaves the input that did it in build/fuzz/fuzz/. CI runs a short while; an hour
# or more is a real search. The grown corpora stay in build/fuzz/fuzz/work-*.
# Usage: scripts/fuzz.sh [seconds]   (60 by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
cd "$root"
targets=(particle_plist:plist skeleton_json:skeleton atlas:atlas settings:settings)
[ -d build/fuzz ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_particle_plist fuzz_skeleton_json fuzz_atlas fuzz_settings
cd build/fuzz/fuzz
pids=()
for entry in "${targets[@]}"; do
  target="fuzz_${entry%%:*}"
  seeds="${entry##*:}"
  mkdir -p "work-$seeds"
  cp -n "$root/fuzz/corpus/$seeds/"* "work-$seeds/"
  "./$target" -max_total_time="$seconds" -dict="$root/fuzz/$seeds.dict" -print_final_stats=1 "work-$seeds" \
    >"$target.log" 2>&1 &
  pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
  if wait "${entry%%:*}"; then
    echo "ok    ${entry#*:}: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "${entry#*:}.log" | grep -o '[0-9]*$') runs in ${seconds} s"
  else
    echo "FAIL  ${entry#*:}: see build/fuzz/fuzz/${entry#*:}.log"
    failed=1
  fi
done
exit "$failed"
