#!/usr/bin/env bash
# Installs into a temporary prefix, moves the prefix elsewhere (so nothing can lean on a path of the
# build machine) and plays a headless game from the moved copy. Its report must match the one of
# the build tree's program, byte for byte: both found the same resources.
#   moved_prefix.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_cmd="$1"
build="$2"
work="$build/install_test"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake_cmd" --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
prefix="$work/moved"

[ -x "$prefix/bin/melonade" ] || fail "no bin/melonade"
[ -f "$prefix/share/melonade/res/config/baseConfig" ] || fail "no resources under share/melonade"
grep -qx 'Categories=Game;ArcadeGame;' "$prefix/share/applications/melonade.desktop" || fail "desktop entry is not a Game"
grep -qx 'Icon=melonade' "$prefix/share/applications/melonade.desktop" || fail "desktop entry names no icon"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/melonade.png"
  [ -s "$icon" ] || fail "no $size px icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is ${w}x${h}"
done
page="$(gzip -dc "$prefix/share/man/man6/melonade.6.gz")"
for flag in $("$prefix/bin/melonade" --help | grep -o '^  --[a-z-]*'); do
  grep -qF -- "${flag//-/\\-}" <<<"$page" || fail "the manual page lacks $flag"
done

play() {
  "$1" --headless --seed 5 --mode arcade --bot greedy --seconds 15 --set IsFirstRun=false \
       --save-dir "$work/save-$2" --report "$work/report-$2.json" 2>"$work/stderr-$2" \
    || fail "$2 run failed: $(cat "$work/stderr-$2")"
}
play "$prefix/bin/melonade" installed
play "$build/melonade" build
grep -q '"state" : "run"' "$work/report-installed.json" || fail "the installed game is not running a game"
cmp "$work/report-installed.json" "$work/report-build.json" || fail "the installed game played differently"

# Without its resources the program says where it looked and stops.
mv "$prefix/share/melonade" "$work/hidden"
if "$prefix/bin/melonade" --headless --save-dir "$work/save-none" 2>"$work/stderr-none"; then
  fail "ran without resources"
fi
grep -q "cannot find the game's resources" "$work/stderr-none" || fail "unclear message: $(cat "$work/stderr-none")"
echo "installed game ok"
