#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test: every ctest,
# the shuffled in-process run, and the fuzz targets built with clang and run a few seconds each.
# Each step's output goes to build-asan/test-logs/<step>.log; the terminal gets one line per step
# and, at the end, one line "N passed, N failed" over everything that ran.
#   JOBS=N scripts/test.sh      (default: one job per core)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
logs="$build/test-logs"
jobs="${JOBS:-$(nproc)}"
export JOBS="$jobs"
# No display and no sound card needed; the test runner cannot pass both variables through itself.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$logs"
passed=0
failed=0

# step NAME COMMAND...: runs COMMAND with its output in NAME.log. A step that counts its own checks
# ends its output with a line "N passed, N failed"; any other step counts as one check, passed when
# it exits 0. A step that fails shows the end of its log.
step() {
  local name="$1" log="$logs/$1.log" status=0 line p f
  shift
  "$@" >"$log" 2>&1 || status=$?
  line="$(tail -n 1 "$log")"
  if [[ "$line" =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    p="${BASH_REMATCH[1]}" f="${BASH_REMATCH[2]}"
    # A step that failed without counting a failure still failed.
    if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
  elif [ "$status" -eq 0 ]; then
    p=1 f=0
  else
    p=0 f=1
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  if [ "$f" -eq 0 ]; then
    printf '%-10s %s passed\n' "$name" "$p"
  else
    printf '%-10s %s passed, %s failed (log: %s)\n' "$name" "$p" "$f" "$log"
    tail -n 40 "$log" | sed 's/^/    /'
  fi
  [ "$f" -eq 0 ]
}

total() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# ctest's summary "N% tests passed, F tests failed out of T" as the step's count line.
ctest_counted() {
  local status=0 summary
  ctest --test-dir "$build" --output-on-failure -j"$jobs" || status=$?
  summary="$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$logs/ctest.log" | tail -n 1)"
  [ -n "$summary" ] || return 1
  read -r f _ _ _ _ t <<<"$summary"
  echo "$((t - f)) passed, $f failed"
  return "$status"
}

# Nothing can be tested without the build.
step deps "$root/scripts/deps.sh" test &&
  step configure cmake -S "$root" -B "$build" -DMELONADE_SANITIZE=ON &&
  step build cmake --build "$build" -j"$jobs" || { total; exit 1; }
step ctest ctest_counted
step shuffled "$root/scripts/shuffle_tests.sh"
step fuzz "$root/fuzz/check.sh"
# The browser build, played in headless Chromium and compared with the desktop's headless frames.
browser_test() {
  "$root/scripts/web.sh" || return 1
  # Node 20 has a WebSocket client behind a flag; an older node uses the test's own.
  local ws_flag=""
  node --experimental-websocket -e 0 2>/dev/null && ws_flag=--experimental-websocket
  node $ws_flag "$root/tests/web/browser_test.mjs" "$root/build-web/site" "$build/melonade"
}
step browser browser_test
total
