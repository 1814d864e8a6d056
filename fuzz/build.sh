#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and AddressSanitizer into build-fuzz/ (or $1).
#   fuzz/build.sh [BUILD_DIR]
# Then run one, e.g.:
#   build-fuzz/fuzz_save -max_total_time=600 build-fuzz/corpus/save fuzz/corpus/save
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMELONADE_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$(nproc)" --target melonade_core

libs="$(pkg-config --libs sdl2 SDL2_image SDL2_mixer jsoncpp pugixml zlib)"
cflags="$(pkg-config --cflags sdl2 jsoncpp pugixml)"
for src in "$root"/fuzz/fuzz_*.cpp; do
  name="$(basename "$src" .cpp)"
  # shellcheck disable=SC2086
  "$cxx" -std=c++17 -Wall -Wextra -Werror $flags -fsanitize=fuzzer \
    -I"$root/engine" -I"$root/Classes" -I"$root/platform" -I"$root/fuzz" $cflags \
    -DMELONADE_RESOURCE_DIR="\"$root/Resources\"" \
    "$src" "$build/libmelonade_core.a" $libs -lpthread -o "$build/$name"
  mkdir -p "$build/corpus/${name#fuzz_}"
  echo "built $build/$name"
done
