#!/usr/bin/env bash
# Makes the screenshots of docs/screens/: builds the release game with its assets, then plays every
# script there (docs/screens/*.txt) headless at the game's own 320 x 568, each from a fresh start
# with a writable folder of its own, writing its pictures beside it.
# Usage: scripts/screenshots.sh [SCRIPT...]   (all of docs/screens/*.txt by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glimmer-fete assets
program="$root/build/release/desktop/glimmer-fete"
screens="$root/docs/screens"
[ $# -gt 0 ] || set -- "$screens"/*.txt

play() {
  local script data status=0
  script="$(realpath "$1")"
  data="$(mktemp -d)"
  (cd "$screens" && "$program" --headless --size 320x568 --data "$data" --script "$script" \
    --log "$data/log.txt") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "screenshots: $1 failed ($status); its log:" >&2
    cat "$data/log.txt" >&2
  fi
  rm -rf "$data"
  return "$status"
}
export -f play
export program screens
# A few at a time: the spa's full play alone runs for about 90 s of game time.
printf '%s\0' "$@" | xargs -0 -n 1 -P 4 bash -c 'play "$0"'
ls -l "$screens"/*.png
