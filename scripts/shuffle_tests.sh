#!/usr/bin/env bash
# Runs every test program once in one process each, its tests in a shuffled order, so that no test
# can lean on what an earlier one left behind (ctest runs each test in a process of its own).
#   scripts/shuffle_tests.sh [SEED]    SEED (default $MELONADE_SHUFFLE_SEED, else 1) fixes the order
# Needs a build in $BUILD_DIR (default build-asan). Logs go to $BUILD_DIR/shuffled/. Ends with a line
# "N passed, N failed" over every test of every program (a program that dies before its summary
# counts as one failed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
seed="${1:-${MELONADE_SHUFFLE_SEED:-1}}"
jobs="${JOBS:-$(nproc)}"
out="$build/shuffled"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "shuffled in-process test run, seed $seed (repeat with: scripts/shuffle_tests.sh $seed)"

# One line per program: "ok|FAIL NAME PASSED FAILED".
run_one() {
  local program="$1" seed="$2" out="$3"
  local name log passed failed
  name="$(basename "$program")"
  log="$out/$name.log"
  if "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1; then
    passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -n 1)"
    echo "ok   $name ${passed:-0} 0"
  else
    passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -n 1)"
    failed="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' "$log" | tail -n 1)"
    echo "FAIL $name ${passed:-0} ${failed:-1} (see $log)"
  fi
}
export -f run_one

find "$build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seed" "$out" >"$out/summary.txt"
sort -k2 "$out/summary.txt" | awk '$1 == "FAIL" { print; next } { print $1, $2, "(" $3 " tests)" }'
awk '{ p += $3; f += $4 } END { printf "%d passed, %d failed\n", p, f }' "$out/summary.txt"
! grep -q '^FAIL' "$out/summary.txt"
