#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan into build-fuzz/ (or $1).
#   fuzz/build.sh [BUILD_DIR]
# Then run one, e.g.:
#   build-fuzz/fuzz_save -max_total_time=600 build-fuzz/corpus/save fuzz/corpus/save
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMELONADE_TESTS=OFF -DMELONADE_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target $(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
