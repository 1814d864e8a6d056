#!/usr/bin/python3
"""Renders a contact sheet of the generated assets (read back from disk) to tools/out/; with
--density 2 the sheet of the 2x set (each file from Resources/2x/, else its 1x twin), at twice the size.
fonts.png shows the font pages of every set."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from assetgen import readers  # noqa: E402
from assetgen.fonts import FONTS  # noqa: E402


def grid(pictures, width, bg, pad=6):
    x = y = pad
    row_h = 0
    placed = []
    for p in pictures:
        if x + p.width + pad > width:
            x, y = pad, y + row_h + pad
            row_h = 0
        placed.append((p, x, y))
        x += p.width + pad
        row_h = max(row_h, p.height)
    sheet = Image.new("RGBA", (width, y + row_h + pad), bg)
    for p, px, py in placed:
        sheet.alpha_composite(p, (px, py))
    return sheet


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--density", type=int, choices=(1, 2), default=1, help="the set to show")
    k = ap.parse_args().density
    base = os.path.join(here, "..", "Resources")
    out = os.path.join(here, "out")
    os.makedirs(out, exist_ok=True)
    suffix = "" if k == 1 else f"_{k}x"

    class Pick:
        """Paths of the set shown: its own file where it has one, else the 1x twin."""
        def __truediv__(self, rel):
            dense = os.path.join(base, f"{k}x", rel)
            return dense if k > 1 and os.path.isfile(dense) else os.path.join(base, rel)
    res = Pick()

    def save(img, name):
        img.save(os.path.join(out, name + suffix + ".png"))
    bg = (96, 150, 200, 255)
    t = readers.asset_table()
    fr = {}
    for rel in t["kFruitFrameFiles"]:
        fr.update(readers.frames(res / rel))
    save(grid([fr[n] for n in sorted(fr)], 1400 * k, bg), "fruit")
    ui = sorted(f for f in os.listdir(os.path.join(base, "UI")) if f.endswith(".png"))
    pics = [Image.open(res / f"UI/{f}").convert("RGBA") for f in ui]
    for rel in ([t["kBarFramePicture"]] + t["kEnergyBarPictures"] + t["kMonsterBarPictures"] +
                [t[key] for key in ("kLifePicture", "kLostLifePicture", "kNewBestPicture", "kFingerPicture",
                                "kTouchMarkPicture", "kRingPicture", "kDialogFrame")]):
        pics.append(Image.open(res / rel).convert("RGBA"))
    save(grid(pics, 1400 * k, bg), "ui")
    pages = [Image.open(os.path.join(base, folder, f"fonts/{name}.png")).convert("RGBA")
             for folder in ("", "2x", "3x", "4x") for name, *_ in FONTS]
    grid(pages, 3200, bg).save(os.path.join(out, "fonts.png"))
    poses = []
    for name, js, at in readers.skeleton_files(t):
        sk = readers.skeleton(res / js, res / at)
        if name in t["kWarriorNames"]:
            for anim, when, skin in ((None, 0, "default"), ("stand", 0.8, "default"), ("attack2", 0.13, "default"),
                                     ("attack1", 0.14, "default"), ("bruise1", 0.1, "default"), ("bruise2", 0.3, "1")):
                im = sk.render(anim, when, skin, (190 * k, 260 * k), (95 * k, 140 * k), k)
                b = sk.box
                ImageDraw.Draw(im).rectangle([v * k for v in (95 + b["x"], 140 - b["y"] - b["height"],
                                                              95 + b["x"] + b["width"], 140 - b["y"])],
                                             outline=(255, 0, 0, 160))
                poses.append(im)
        else:
            for when in (0.05, 0.12):
                poses.append(sk.render("animation", when, "1", (230 * k, 230 * k), (115 * k, 115 * k), k))
    save(grid(poses, 1400 * k, bg), "figures")
    sup = readers.frames(res / t["kSuperEffectFrames"])
    scene = Image.open(res / t["kBackgroundPicture"]).convert("RGBA")
    logo = Image.open(res / "UI/logo.png").convert("RGBA")
    scene.alpha_composite(logo, (240 * k - logo.width // 2, (800 - 655) * k - logo.height // 2))
    save(grid([scene] + [sup[n] for n in sorted(sup)], 1600 * k, (40, 40, 50, 255)), "scene")
    print("written to", out)


if __name__ == "__main__":
    main()
