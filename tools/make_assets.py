#!/usr/bin/python3
"""Regenerates every picture, font, particle, skeleton, layout and sound under Resources/, and the
application icons under platform/desktop/icons/.

Deterministic: fixed seeds, sox in repeatable mode. Leaves Resources/res/ (configuration) alone."""
import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import effects, fonts, fruit_assets, icons, music, scenery, sfx, ui, warriors  # noqa: E402
from assetgen.pack import save_png  # noqa: E402

GENERATED = ["UI", "background", "course", "fonts", "fruit", "sound", "specially_effect", "status", "warrior"]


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
    logo = scenery.logo()
    save_png(logo, os.path.join(res, "UI/logo.png"))
    ui.build_pictures(res)
    ui.build_layouts(res, logo.size)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(here, "..", "Resources"), help="resource root to fill")
    ap.add_argument("--icons", default=os.path.join(here, "..", "platform", "desktop", "icons"),
                    help="folder of the application icons")
    ap.add_argument("--no-sound", action="store_true", help="skip the sounds and music")
    args = ap.parse_args()
    res = os.path.abspath(args.out)
    for folder in GENERATED:
        if args.no_sound and folder == "sound":
            continue
        shutil.rmtree(os.path.join(res, folder), ignore_errors=True)
    steps = [("fonts", fonts.build), ("fruit", fruit_assets.build), ("warriors", warriors.build),
             ("effects", effects.build), ("pictures and layouts", pictures),
             ("icons", lambda _: icons.build(os.path.abspath(args.icons)))]
    if not args.no_sound:
        steps += [("sound effects", sfx.build), ("music", music.build)]
    t0 = time.time()
    for name, step in steps:
        t = time.time()
        step(res)
        print(f"{name:22s} {time.time() - t:5.1f} s")
    print(f"done in {time.time() - t0:.1f} s -> {res}")


if __name__ == "__main__":
    main()
