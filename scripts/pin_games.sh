#!/usr/bin/env bash
# One seeded greedy game of each mode and of the tutorial, pinned: their reports are kept in
# tests/pinned/ and ctest (Pinned.*) plays them again and compares, so any change of what the game
# does fails until the reports are written again. After a change that is meant to alter play:
#   scripts/pin_games.sh            write the reports anew (commit them, saying why play changed)
#   scripts/pin_games.sh --check    play them and compare with the committed ones
# Needs the game built in $BUILD_DIR (default build-asan).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
pinned="$root/tests/pinned"
check=false
[ "${1:-}" = "--check" ] && check=true
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# name, then the flags of its run.
games=(
  "classic --mode classic --set IsFirstRun=false --seed 11 --seconds 60"
  "arcade --mode arcade --set IsFirstRun=false --seed 12 --seconds 240"
  "zen --mode zen --set IsFirstRun=false --seed 13 --seconds 100"
  "tutorial --mode classic --seed 14 --seconds 45"
)

status=0
for game in "${games[@]}"; do
  read -r name flags <<<"$game"
  mkdir -p "$scratch/$name"
  # shellcheck disable=SC2086
  "$build/melonade" --headless --bot greedy $flags --save-dir "$scratch/$name" \
    --report "$scratch/$name.json" >"$scratch/$name.log" 2>&1 || {
    echo "$name: the run failed:"
    tail -n 20 "$scratch/$name.log"
    status=1
    continue
  }
  if ! $check; then
    cp "$scratch/$name.json" "$pinned/$name.json"
    echo "$name: pinned"
  elif diff -u "$pinned/$name.json" "$scratch/$name.json" >"$scratch/$name.diff"; then
    echo "$name: plays as pinned"
  else
    echo "$name: plays differently from tests/pinned/$name.json:"
    head -n 40 "$scratch/$name.diff"
    status=1
  fi
done
if $check && [ "$status" -ne 0 ]; then
  echo "If the game is meant to play differently now, pin it again with scripts/pin_games.sh"
  echo "and commit tests/pinned/ with a message that says why play changed."
fi
exit "$status"
