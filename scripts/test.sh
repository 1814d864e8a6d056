#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
cmake -S "$root" -B "$root/build-asan" -DMELONADE_SANITIZE=ON
cmake --build "$root/build-asan" -j"$(nproc)"
cd "$root/build-asan"
# No display and no sound card needed; the test runner cannot pass both variables through itself.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j"$(nproc)"
# Once more with every program's tests in one process, in a shuffled order of a fixed seed.
"$root/scripts/shuffle_tests.sh"
# The browser build, played in headless Chromium and compared with the desktop's headless frames.
"$root/scripts/web.sh"
# Node 20 has a WebSocket client behind a flag; an older node uses the test's own.
ws_flag=""
node --experimental-websocket -e 0 2>/dev/null && ws_flag=--experimental-websocket
node $ws_flag "$root/tests/web/browser_test.mjs" "$root/build-web/site" "$root/build-asan/melonade"
