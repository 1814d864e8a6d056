#!/usr/bin/env bash
# The browser version of the game.
#   scripts/web.sh                                   builds it into build-web/site/
#   scripts/web.sh serve [--host ADDR] [--port N]    serves build-web/site/ (default 127.0.0.1:8080)
# The libraries are built from Debian's own source packages into build-web/prefix-<versions>/,
# once, and reused while their versions and build flags stay the same. Nothing is downloaded but
# Debian packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
site=$out/site

serve() {
  local host=127.0.0.1 port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --host) host=$2; shift 2 ;;
      --port) port=$2; shift 2 ;;
      *) echo "usage: $0 serve [--host ADDR] [--port N]" >&2; exit 2 ;;
    esac
  done
  [ -f "$site/index.html" ] || { echo "no site in $site: run $0 first" >&2; exit 1; }
  echo "Serving $site at http://$host:$port/ (Ctrl+C stops)"
  exec python3 "$root/platform/web/serve.py" --host "$host" --port "$port" --dir "$site"
}

if [ "${1:-}" = serve ]; then
  shift
  serve "$@"
fi
[ $# -eq 0 ] || { echo "usage: $0 [serve [--host ADDR] [--port N]]" >&2; exit 2; }

"$root/scripts/deps.sh" web

# shellcheck source=scripts/source_packages.sh
. "$root/scripts/source_packages.sh"
list_source_packages zlib

packages=(libsdl2 libsdl2-image libsdl2-mixer zlib libjsoncpp pugixml)
versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ {print $2}' | tr '\n' ,)
  [ -n "$v" ] || { echo "no source package $p" >&2; exit 1; }
  versions+="$p=$v "
done
# The flags below are part of the key: changing them builds the libraries again.
key=$( (echo "$versions"; sed -n '/^# libs-begin/,/^# libs-end/p' "$0"; emcc --version | sed -n 1p) | sha1sum | cut -c1-12)
prefix=$out/prefix-$key
export NODE_PATH=/usr/share/nodejs
jobs=${MELONADE_WEB_JOBS:-$(nproc)}  # a shared machine asks for fewer

# libs-begin
build_libs() {
  local src=$out/sources work=$out/lib-build
  rm -rf "$src" "$work" && mkdir -p "$src" "$work"
  # An update's version may be listed before the archive serves it: the next listed one then does.
  for p in "${packages[@]}"; do
    local got=""
    for v in $(apt-cache showsrc "$p" | awk '/^Version:/ {print $2}'); do
      if (cd "$src" && apt-get source -qq "$p=$v" >/dev/null 2>&1); then got=$v; break; fi
    done
    [ -n "$got" ] || { echo "cannot get the source package $p" >&2; exit 1; }
  done
  local common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
                -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
  lib() {  # name, source folder glob, cmake flags...
    local name=$1 dir
    dir=$(ls -d "$src"/$2 | head -1)
    shift 2
    echo "Building $name from $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
      cmake --build "$work/$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
      cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
      { echo "building $name failed; see $work/$name.log" >&2; tail -20 "$work/$name.log" >&2; exit 1; }
  }
  # Debian's zlib source leaves out the Windows files its CMake build wants; its C files are plain.
  # The game only compresses and uncompresses in memory: the gz file functions are left out.
  local z
  z=$(ls -d "$src"/zlib-*/ | head -1)
  echo "Building zlib from $(basename "$z")"
  mkdir -p "$work/zlib" "$prefix/lib" "$prefix/include" "$prefix/lib/pkgconfig"
  for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$z/$c.c" -o "$work/zlib/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$work/zlib"/*.o
  cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
  lib jsoncpp 'libjsoncpp-*/' -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
      -DJSONCPP_WITH_EXAMPLE=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF
  lib pugixml 'pugixml-*/' -DPUGIXML_BUILD_TESTS=OFF
  lib sdl2 'libsdl2-2*/' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  lib sdl2_image 'libsdl2-image-*/' -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
      -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
      -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
      -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
      -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON
  lib sdl2_mixer 'libsdl2-mixer-*/' -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
      -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF \
      -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
      -DSDL2MIXER_CMD=OFF
  # Static SDL2_image and SDL2_mixer install no pkg-config file; the game finds all six by one.
  for pc in SDL2_image:SDL2_image SDL2_mixer:SDL2_mixer; do
    cat >"$prefix/lib/pkgconfig/${pc%%:*}.pc" <<EOF
prefix=$prefix
Name: ${pc%%:*}
Description: ${pc%%:*} built for the browser
Version: 2
Requires: sdl2
Libs: -L\${prefix}/lib -l${pc##*:}
Cflags: -I\${prefix}/include/SDL2
EOF
  done
  rm -rf "$src" "$work"
}
# libs-end

if [ ! -f "$prefix/.built" ]; then
  rm -rf "$out"/prefix-*
  mkdir -p "$prefix"
  build_libs
  echo "$versions" >"$prefix/.built"
fi

echo "Building the game for the browser"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DMELONADE_TESTS=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DZLIB_ROOT="$prefix" \
  -DMELONADE_WEB_SITE="$site" >"$out/game.log" 2>&1 || { tail -30 "$out/game.log" >&2; exit 1; }
cmake --build "$out/game" -j"$jobs" --target melonade_site >>"$out/game.log" 2>&1 ||
  { grep -E "error|warning" "$out/game.log" | head -30 >&2; echo "building the game failed; see $out/game.log" >&2; exit 1; }
echo "Site: $site"
