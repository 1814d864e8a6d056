#!/usr/bin/python3
"""Regenerates every picture, font, particle, skeleton, layout and sound under Resources/, and the
application icons under platform/desktop/icons/.

Pictures, atlases and effects come at 1x and, under Resources/2x/, at 2x; fonts also at 3x and 4x under
Resources/3x/ and Resources/4x/. The denser sets hold only what depends on the density (pictures, their frame lists
and atlases, fonts); the rest is read from the 1x set whatever the screen.

Deterministic: fixed seeds, sox in repeatable mode. Leaves Resources/res/ (configuration) alone."""
import argparse
import filecmp
import os
import shutil
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import effects, fonts, fruit_assets, icons, music, scenery, sfx, ui, warriors  # noqa: E402
from assetgen.draw import set_density  # noqa: E402
from assetgen.pack import begin_set, save_png  # noqa: E402
from assetgen.squeeze import squeeze  # noqa: E402

GENERATED = ["UI", "background", "course", "fonts", "fruit", "sound", "specially_effect", "status", "warrior"]
# Density -> what is drawn at it. The 1x set is drawn first: the denser ones match its sizes.
PICTURE_DENSITIES = (1, 2)
FONT_DENSITIES = (1, 2, 3, 4)


def set_folder(res, d):
    return res if d == 1 else os.path.join(res, f"{d}x")


def pictures(res):
    save_png(scenery.background(), os.path.join(res, "background/concept800.png"))
    save_png(scenery.new_best(), os.path.join(res, "background/newhigh.png"))
    save_png(scenery.bar([(0, (255, 200, 90)), (0.5, (245, 110, 40)), (1, (190, 40, 30))]),
             os.path.join(res, "status/power_1.png"))
    save_png(scenery.bar([(0, (255, 255, 170)), (0.5, (255, 200, 40)), (1, (255, 90, 20))], glow=True),
             os.path.join(res, "status/power_1b.png"))
    save_png(scenery.bar([(0, (150, 230, 255)), (0.5, (50, 150, 240)), (1, (30, 70, 180))]),
             os.path.join(res, "status/power_2.png"))
    save_png(scenery.bar([(0, (230, 255, 255)), (0.5, (110, 240, 255)), (1, (120, 90, 255))], glow=True),
             os.path.join(res, "status/power_2b.png"))
    save_png(scenery.bar_frame(), os.path.join(res, "status/power_3.png"))
    save_png(scenery.heart(True), os.path.join(res, "status/xue_1.png"))
    save_png(scenery.heart(False), os.path.join(res, "status/xue_2.png"))
    save_png(scenery.pointing_hand(), os.path.join(res, "course/shouzhi.png"))
    save_png(scenery.touch_mark(), os.path.join(res, "course/fingertouch.png"))
    save_png(scenery.range_ring(), os.path.join(res, "course/yuan.png"))
    save_png(scenery.dialog_frame(), os.path.join(res, "course/kuang_1.png"))
    save_png(scenery.logo(), os.path.join(res, "UI/logo.png"))
    ui.build_pictures(res)


def generate(res, icon_dir, no_sound):
    for folder in GENERATED:
        if no_sound and folder == "sound":
            continue
        shutil.rmtree(os.path.join(res, folder), ignore_errors=True)
    for d in FONT_DENSITIES[1:]:
        shutil.rmtree(set_folder(res, d), ignore_errors=True)
    drawn = [("fruit", fruit_assets.build), ("warriors", warriors.build), ("effects", effects.build),
             ("pictures", pictures)]
    steps = []
    for d in FONT_DENSITIES:
        steps.append((d, "fonts", fonts.build))
        if d in PICTURE_DENSITIES:
            steps += [(d, name, step) for name, step in drawn]
    steps += [(1, "layouts", lambda r: ui.build_layouts(r, Image.open(os.path.join(r, "UI/logo.png")).size)),
              (1, "icons", lambda _: icons.build(icon_dir))]
    if not no_sound:
        steps += [(1, "sound effects", sfx.build), (1, "music", music.build)]
    t0 = time.time()
    for d, name, step in steps:
        t = time.time()
        set_density(d)
        begin_set(set_folder(res, d))
        step(set_folder(res, d))
        print(f"{name + f' {d}x':22s} {time.time() - t:5.1f} s")
    set_density(1)
    t = time.time()
    folders = [os.path.join(res, f) for f in GENERATED] + [set_folder(res, d) for d in FONT_DENSITIES[1:]]
    before, after = squeeze(folders)
    print(f"{'PNG squeeze':22s} {time.time() - t:5.1f} s  {before:,} -> {after:,} bytes")
    print(f"done in {time.time() - t0:.1f} s -> {res}")


def generated_files(root, folders):
    out = set()
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            out |= {os.path.relpath(os.path.join(dirpath, f), root) for f in files}
    return out


def check_rerun(res, icon_dir, no_sound):
    """Draws everything again in a scratch folder and names every file that is not byte for byte
    the one under `res` (or the icons), or is missing on either side. True when there is none."""
    scratch = tempfile.mkdtemp(prefix="melonade_assets_")
    try:
        generate(os.path.join(scratch, "res"), os.path.join(scratch, "icons"), no_sound)
        folders = [f for f in GENERATED if not (no_sound and f == "sound")]
        folders += [f"{d}x" for d in FONT_DENSITIES[1:]]
        pairs = [(os.path.join(scratch, "res"), res, folders), (os.path.join(scratch, "icons"), icon_dir, [""])]
        problems = []
        for new, old, where in pairs:
            made, kept = generated_files(new, where), generated_files(old, where)
            problems += [f"not made again: {os.path.join(old, rel)}" for rel in sorted(kept - made)]
            problems += [f"made but not kept: {os.path.join(old, rel)}" for rel in sorted(made - kept)]
            problems += [f"differs: {os.path.join(old, rel)}" for rel in sorted(made & kept)
                         if not filecmp.cmp(os.path.join(new, rel), os.path.join(old, rel), shallow=False)]
        for p in problems:
            print("PROBLEM:", p)
        print("rerun is byte-identical" if not problems else f"{len(problems)} file(s) differ on a rerun")
        return not problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(here, "..", "Resources"), help="resource root to fill")
    ap.add_argument("--icons", default=os.path.join(here, "..", "platform", "desktop", "icons"),
                    help="folder of the application icons")
    ap.add_argument("--no-sound", action="store_true", help="skip the sounds and music")
    ap.add_argument("--check-rerun", action="store_true",
                    help="change nothing: draw everything again elsewhere and compare it with --out, byte for byte")
    args = ap.parse_args()
    res, icon_dir = os.path.abspath(args.out), os.path.abspath(args.icons)
    if args.check_rerun:
        sys.exit(0 if check_rerun(res, icon_dir, args.no_sound) else 1)
    generate(res, icon_dir, args.no_sound)


if __name__ == "__main__":
    main()
