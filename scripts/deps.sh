#!/usr/bin/env bash
# Installs the Debian packages that are missing, for what the caller is about to do:
#   scripts/deps.sh          building and running the game
#   scripts/deps.sh test     that, and building and running the tests and benchmarks
#   scripts/deps.sh package  that, and making and checking the Debian package
#   scripts/deps.sh web      that, and building the browser version and testing it in Chromium
#   scripts/deps.sh bench    that of test, and SDL's source package for bench/against_sdl.sh
# MELONADE_ASSET_TOOLS=1 adds what the asset generator in tools/ needs.
set -euo pipefail
run_pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libjsoncpp-dev libpugixml-dev zlib1g-dev)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless ffmpeg python3 python3-pil clang
           xvfb x11-utils)
package_pkgs=(lintian dpkg-dev file)
web_pkgs=(emscripten binaryen nodejs chromium dpkg-dev python3)
bench_pkgs=(dpkg-dev python3)
asset_pkgs=(python3 python3-pil sox lame fonts-dejavu-core zopfli)
pkgs=("${run_pkgs[@]}")
case "${1:-run}" in
  run) ;;
  test) pkgs+=("${test_pkgs[@]}") ;;
  package) pkgs+=("${package_pkgs[@]}") ;;
  web) pkgs+=("${web_pkgs[@]}") ;;
  bench) pkgs+=("${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
  *) echo "usage: $0 [run|test|package|web|bench]" >&2; exit 2 ;;
esac
if [ "${MELONADE_ASSET_TOOLS:-0}" = 1 ]; then
  pkgs+=("${asset_pkgs[@]}")
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
