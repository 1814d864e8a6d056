#!/bin/sh
# Saves every screen of the game, played headless, at the given frame sizes:
#   scripts/screens.sh OUT_DIR [WxH ...]      (default 480x800 1080x2340)
# Needs a built build-release (or BUILD=folder); each picture is OUT_DIR/<screen>_<W>x<H>.png.
# Works from any folder: OUT_DIR and BUILD are taken from where it is started, the default build
# from the source tree.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/screens.sh OUT_DIR [WxH ...]}
shift
sizes=${*:-480x800 1080x2340}
screens=${SCREENS:-title game pause countdown result tutorial signin frozen texts jet cutlesson avoidlesson}
bin=${BUILD:-$root/build-release}/melonade_screens
mkdir -p "$out"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
for size in $sizes; do
    for screen in $screens; do
        rm -rf "$save"/* && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            "$bin" "$screen" "$out/${screen}_$size.png" --frame-size "$size" --save-dir "$save" >/dev/null
    done
done
