#!/usr/bin/env bash
# Runs every fuzz target at once in the background-friendly way: each for SECONDS (default 600)
# on its committed seeds plus a growing corpus in the build folder, with its dictionary from
# fuzz/dict/; logs in build-fuzz/logs/.
#   fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
build="${2:-$root/build-fuzz}"
mkdir -p "$build/logs" "$build/crashes"
pids=()
for target in "$build"/fuzz_*; do
  name="$(basename "$target")"
  kind="${name#fuzz_}"
  mkdir -p "$build/corpus/$kind"
  dict=()
  [ -f "$root/fuzz/dict/$kind.dict" ] && dict=(-dict="$root/fuzz/dict/$kind.dict")
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "${dict[@]}" \
    -artifact_prefix="$build/crashes/$kind-" "$build/corpus/$kind" "$root/fuzz/corpus/$kind" \
    >"$build/logs/$kind.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
ls "$build/crashes"
exit $status
