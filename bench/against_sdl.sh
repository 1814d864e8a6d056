#!/usr/bin/env bash
# The software rasterizer against SDL's own software renderer, on one core:
#   bench/against_sdl.sh [ROUNDS]     (default 3 rounds; CPU=N picks the core, default 7;
#                                      BENCH=PATH times another build's melonade_bench)
# SDL's testsprite2 (350 blended 64x64 sprites at 480x800) is built from Debian's SDL2 source
# package, the version of the installed libSDL2, and cached in build-release/against-sdl/. Each
# round runs testsprite2 and then the two peak-load frame benchmarks, pinned to the same core;
# the medians over the rounds are printed with the ratio of the 480x800 frame to testsprite2's.
# A benchmark, not a test: its figures depend on the machine and on what else runs on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
cpu=${CPU:-7}
build=$root/build-release
cache=$build/against-sdl
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$root/scripts/deps.sh" bench

# shellcheck source=scripts/source_packages.sh
. "$root/scripts/source_packages.sh"

sdl_version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev)
sprites=$cache/testsprite2-$sdl_version
if [ ! -x "$sprites" ]; then
  list_source_packages libsdl2
  work=$cache/source
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -qq "libsdl2=$sdl_version" >/dev/null 2>&1) ||
    { echo "cannot get the source package libsdl2=$sdl_version" >&2; exit 1; }
  unpacked=("$work"/libsdl2-*/test)
  tests=${unpacked[0]}
  # shellcheck disable=SC2046
  cc -O2 -o "$sprites" "$tests/testsprite2.c" "$tests/testutils.c" -I"$tests" $(pkg-config --cflags sdl2) \
    -lSDL2_test $(pkg-config --libs sdl2)
  rm -rf "$work"
fi

# Our own sprite: a melon on a clear ground, 8-bit with a palette, as testsprite2 expects (it
# takes the first pixel's colour as the clear one); about a third of its pixels are drawn.
sprite=$cache/melon64.bmp
if [ ! -f "$sprite" ]; then
  python3 - "$sprite" <<'EOF'
import struct, sys
size = 64
palette = [(255, 255, 255), (40, 150, 60), (230, 60, 70), (20, 20, 20)]
rows = []
for y in range(size):
    row = bytearray()
    for x in range(size):
        d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
        seed = d < 15 and (x * 7 + y * 13) % 29 == 0
        row.append(0 if d > 21.6 else 1 if d > 18 else 3 if seed else 2)
    rows.append(bytes(row))
pixels = b"".join(reversed(rows))  # bottom row first
colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
offset = 14 + 40 + len(colours)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 8, 0, len(pixels), 2835, 2835, len(palette), len(palette))
with open(sys.argv[1], "wb") as f:
    f.write(header + info + colours + pixels)
EOF
fi

bench=${BENCH:-$build/melonade_bench}
if [ -z "${BENCH:-}" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"${JOBS:-4}" --target melonade_bench >/dev/null
fi

median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

sdl_ms=() small_ms=() large_ms=()
for round in $(seq "$rounds"); do
  # testsprite2 counts its frames until it is told to quit.
  fps=$(cd "$cache" && { timeout -s INT 6 taskset -c "$cpu" "$sprites" --renderer software --blend blend \
          --geometry 480x800 350 "$sprite" 2>&1 || true; } | awk '/frames per second/ {print $2}')
  [ -n "$fps" ] || { echo "testsprite2 gave no frame rate" >&2; exit 1; }
  sdl_ms+=("$(awk -v f="$fps" 'BEGIN {printf "%.3f", 1000 / f}')")
  frames=$(taskset -c "$cpu" "$bench" --benchmark_filter='PeakLoadRender.*/1/' 2>/dev/null |
             awk '/real_time_median/ {print $1, $2, $3}')
  small_ms+=("$(echo "$frames" | awk '/480x800/ {print $2}')")
  large_ms+=("$(echo "$frames" | awk '/1080x2340/ {print $2}')")
  echo "round $round: testsprite2 ${sdl_ms[-1]} ms, 480x800 ${small_ms[-1]} ms, 1080x2340 ${large_ms[-1]} ms"
done

sdl=$(printf '%s\n' "${sdl_ms[@]}" | median)
small=$(printf '%s\n' "${small_ms[@]}" | median)
large=$(printf '%s\n' "${large_ms[@]}" | median)
echo "median over $rounds rounds on core $cpu, load average $(cut -d' ' -f1-3 /proc/loadavg):"
echo "  testsprite2 (350 sprites, 480x800)  $sdl ms a frame"
echo "  peak-load frame 480x800             $small ms (goal: at most testsprite2's)"
echo "  peak-load frame 1080x2340           $large ms (goal: at most 12 ms)"
awk -v a="$small" -v b="$sdl" 'BEGIN {printf "  ratio 480x800 / testsprite2         %.2f (goal: at most 1.0)\n", a / b}'
