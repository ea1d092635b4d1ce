#!/usr/bin/env bash
# Records the asset files a scripted visit of every screen opens (tests/integration/game/visit.txt), in the order
# they are first opened, into tests/integration/game/round_assets.txt: the list of files the
# damaged-asset test breaks one at a time. Rerun it when the screens load other files, and commit
# the list with them. The round is traced with strace, sound on SDL's dummy driver so that the
# voices and music are opened too.
# Usage: scripts/record-round-assets.sh [preset]   (dev by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-dev}"
cd "$root"
[ -d "build/$preset" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target glimmer-fete assets
assets="$(sed -n 's/^GLIMMER_ASSET_DIR:PATH=//p' "build/$preset/CMakeCache.txt")"
list=tests/integration/game/round_assets.txt
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy strace -f -qq -e trace=open,openat -e status=successful \
  -o "$work/opens.txt" "build/$preset/desktop/glimmer-fete" --size 160x284 --assets "$assets" \
  --data "$work/data" --script tests/integration/game/visit.txt --log "$work/log.txt"

{
  echo "# The asset files a scripted visit of every screen (visit.txt) opens, in the order first opened."
  echo "# Written by scripts/record-round-assets.sh: rerun it, do not edit by hand."
  # openat(AT_FDCWD, "<assets>/name", ...) = fd: the name between the folder and the closing quote.
  sed -n "s|.*open[a-z]*([^\"]*\"$assets/\([^\"]*\)\".*|\1|p" "$work/opens.txt" | awk '!seen[$0]++'
} >"$list"
echo "$(grep -vc '^#' "$list") files in $list"
git --no-pager diff --stat -- "$list"
