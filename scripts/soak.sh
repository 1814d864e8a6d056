#!/usr/bin/env bash
# Long soaks in the sanitizer build.
#   scripts/soak.sh [N]            N games (default 1000) spread over the three modes and the three bots
#   scripts/soak.sh --keys [N]     for each configuration key in turn, the configuration without
#                                  it (its parameter reads as 0): N games per mode and bot (default 1)
# A crash, a sanitizer report, a hang (no end within the time limit) or a non-zero exit fails.
# Logs and summaries go to $BUILD_DIR/soak/. BUILD_DIR defaults to build-asan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
jobs="${JOBS:-$(nproc)}"
out="$build/soak"

cmake -S "$root" -B "$build" -DMELONADE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs" --target melonade
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
mkdir -p "$out"
game="$build/melonade"

# One simulation: name, games, then melonade's flags. Hangs are caught by the time limit. The
# simulations run side by side, so each plays its games in one process.
simulate() {
  local name="$1" games="$2"
  shift 2
  if timeout "${SOAK_TIMEOUT:-3600}" "$game" --simulate "$games" --jobs 1 --report "$out/$name.json" "$@" \
       >"$out/$name.out" 2>"$out/$name.log"; then
    echo "ok   $name"
  else
    echo "FAIL $name (exit $?, see $out/$name.log)"
    return 1
  fi
}
export -f simulate
export game out

if [ "${1:-}" = "--keys" ]; then
  games="${2:-1}"
  variants="$out/keys"
  rm -rf "$variants"
  mkdir -p "$variants"
  # One resource folder per key, holding only the configuration without that key.
  python3 - "$root/Resources/res/config/baseConfig" "$variants" <<'PY'
import json, os, sys, copy
config = json.load(open(sys.argv[1]))
def leaves(node, path=()):
    for key, value in node.items():
        if isinstance(value, dict):
            yield from leaves(value, path + (key,))
        else:
            yield path + (key,)
for path in leaves(config):
    variant = copy.deepcopy(config)
    node = variant
    for key in path[:-1]:
        node = node[key]
    del node[path[-1]]
    folder = os.path.join(sys.argv[2], "-".join(path), "res", "config")
    os.makedirs(folder)
    json.dump(variant, open(os.path.join(folder, "baseConfig"), "w"), indent=2)
PY
  failed=0
  for dir in "$variants"/*/; do
    key="$(basename "$dir")"
    for bot in greedy random human; do
      echo "without-$key-$bot $games --bot $bot --resources $dir"
    done
  done | xargs -P "$jobs" -L 1 bash -c 'simulate "$@"' _ | tee "$out/keys.txt" || failed=1
  grep -q '^FAIL' "$out/keys.txt" && failed=1
  exit $failed
fi

total="${1:-1000}"
per=$(( (total + 8) / 9 ))
failed=0
for mode in classic arcade zen; do
  for bot in greedy random human; do
    echo "$mode-$bot $per --mode $mode --bot $bot"
  done
done | xargs -P "$jobs" -L 1 bash -c 'simulate "$@"' _ | tee "$out/games.txt" || failed=1
grep -q '^FAIL' "$out/games.txt" && failed=1
exit $failed
