#!/usr/bin/env bash
# The fuzz targets as a test: builds them with clang (fuzz/build.sh, so clang's warnings fail too)
# and runs each for SECONDS (default 4) on its committed corpus, new inputs going to a scratch
# folder that is removed afterwards. Ends with a line "N passed, N failed" over the targets.
#   fuzz/check.sh [SECONDS] [BUILD_DIR]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-4}"
build="${2:-$root/build-fuzz}"
if ! JOBS="${JOBS:-$(nproc)}" "$root/fuzz/build.sh" "$build"; then
  echo "0 passed, 1 failed"
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
for target in "$build"/fuzz_*; do
  name="$(basename "$target")"
  kind="${name#fuzz_}"
  mkdir -p "$scratch/$kind"
  dict=()
  [ -f "$root/fuzz/dict/$kind.dict" ] && dict=(-dict="$root/fuzz/dict/$kind.dict")
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "${dict[@]}" \
    -artifact_prefix="$scratch/$kind-" "$scratch/$kind" "$root/fuzz/corpus/$kind" >"$scratch/$kind.log" 2>&1; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    tail -n 30 "$scratch/$kind.log"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
