#!/usr/bin/env bash
# Installs what is missing, builds a Release binary and starts the game in a window.
# Extra arguments go to the game, e.g. ./scripts/run.sh --mode arcade
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DMELONADE_TESTS=OFF
cmake --build "$root/build-release" -j"$(nproc)" --target melonade
exec "$root/build-release/melonade" "$@"
