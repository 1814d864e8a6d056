#!/usr/bin/env bash
# Runs every test program once in one process each, its tests in a shuffled order, so that no test
# can lean on what an earlier one left behind (ctest runs each test in a process of its own).
#   scripts/shuffle_tests.sh [SEED]    SEED (default $MELONADE_SHUFFLE_SEED, else 1) fixes the order
# Needs a build in $BUILD_DIR (default build-asan). Logs go to $BUILD_DIR/shuffled/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
seed="${1:-${MELONADE_SHUFFLE_SEED:-1}}"
jobs="${JOBS:-$(nproc)}"
out="$build/shuffled"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "shuffled in-process test run, seed $seed (repeat with: scripts/shuffle_tests.sh $seed)"

run_one() {
  local program="$1" seed="$2" out="$3"
  local name
  name="$(basename "$program")"
  if "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$out/$name.log" 2>&1; then
    echo "ok   $name"
  else
    echo "FAIL $name (see $out/$name.log)"
  fi
}
export -f run_one

find "$build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seed" "$out" | tee "$out/summary.txt"
! grep -q '^FAIL' "$out/summary.txt"
