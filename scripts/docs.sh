#!/usr/bin/env bash
# Makes every figure and picture of the README and docs/: the title screenshot, the clip of play,
# the contact sheet, the screen shapes, the balance summaries with their histograms, and the
# README's balance table and figures made from them.
#   scripts/docs.sh            write them into docs/ and README.md (commit them, saying why they changed)
#   scripts/docs.sh --check    make them afresh in a scratch folder; exit 1, naming each, when any
#                              committed one differs (ctest runs this as Docs.*)
# Needs melonade, melonade_contact_sheet and melonade_screens built in $BUILD_DIR (default
# build-asan) and ffmpeg. The game counts are small enough for a two-core machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
check=false
[ "${1:-}" = "--check" ] && check=true
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if $check; then out="$scratch/docs"; else out="$root/docs"; fi
mkdir -p "$out/shapes" "$scratch/save" "$scratch/empty"
game=("$build/melonade" --headless --save-dir "$scratch/save")

"${game[@]}" --screenshot "$out/title.png" --at 0.5 >/dev/null 2>&1

# Five seconds of an arcade game, cut from a 14-second run; every encoder step runs on one thread
# so the picture is the same on any machine.
rm -rf "$scratch/save"/*
"${game[@]}" --frame-size 240x400 --set IsFirstRun=false --seed 5 --mode arcade --bot greedy \
  --seconds 14 --video "$scratch/play.gif" >/dev/null 2>&1
ffmpeg -hide_banner -loglevel error -y -threads 1 -ss 6 -t 5 -i "$scratch/play.gif" -filter_threads 1 \
  -vf "fps=12,split[a][b];[a]palettegen=max_colors=96:stats_mode=diff[p];[b][p]paletteuse=dither=none:diff_mode=rectangle" \
  -loop 0 "$out/play.gif"

"$build/melonade_contact_sheet" "$out/contact_sheet.png" >/dev/null
SCREENS="title game" BUILD="$build" "$root/scripts/screens.sh" "$out/shapes" 360x600 360x780 450x600

simulate() {
  local bot="$1" games="$2"
  "$build/melonade" --simulate "$games" --bot "$bot" --jobs "${JOBS:-$(nproc)}" --save-dir "$scratch/empty" \
    --report "$out/balance-$bot.json" >/dev/null 2>&1
}
simulate random 60
simulate human 60
simulate greedy 8

if ! $check; then
  /usr/bin/python3 "$root/tools/docs/balance_text.py" "$out" --into "$root/README.md"
  echo "docs/ and the README's balance figures written"
  exit 0
fi
status=0
for made in $(cd "$out" && find . -type f | sort); do
  if ! cmp -s "$out/$made" "$root/docs/$made"; then
    echo "docs/${made#./} differs from a fresh run"
    status=1
  fi
done
/usr/bin/python3 "$root/tools/docs/balance_text.py" "$out" --check "$root/README.md" || status=1
if [ "$status" -ne 0 ]; then
  echo "If the change is meant, make them again with scripts/docs.sh and commit docs/ and README.md."
else
  echo "docs/ and the README's balance figures are as a fresh run makes them"
fi
exit "$status"
