#!/usr/bin/python3
"""Renders a contact sheet of the generated assets (read back from disk) to tools/out/."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from assetgen import readers  # noqa: E402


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
    res = os.path.join(here, "..", "Resources")
    out = os.path.join(here, "out")
    os.makedirs(out, exist_ok=True)
    bg = (96, 150, 200, 255)
    t = readers.asset_table()
    fr = {}
    for rel in t["kFruitFrameFiles"]:
        fr.update(readers.frames(os.path.join(res, rel)))
    grid([fr[k] for k in sorted(fr)], 1400, bg).save(os.path.join(out, "fruit.png"))
    ui = sorted(f for f in os.listdir(os.path.join(res, "UI")) if f.endswith(".png"))
    pics = [Image.open(os.path.join(res, "UI", f)).convert("RGBA") for f in ui]
    for rel in ([t["kBarFramePicture"]] + t["kEnergyBarPictures"] + t["kMonsterBarPictures"] +
                [t[k] for k in ("kLifePicture", "kLostLifePicture", "kNewBestPicture", "kFingerPicture",
                                "kTouchMarkPicture", "kRingPicture", "kDialogFrame")] +
                [t["kBigFont"].replace(".fnt", ".png")]):
        pics.append(Image.open(os.path.join(res, rel)).convert("RGBA"))
    grid(pics, 1400, bg).save(os.path.join(out, "ui.png"))
    poses = []
    for name, js, at in readers.skeleton_files(t):
        sk = readers.skeleton(os.path.join(res, js), os.path.join(res, at))
        if name in t["kWarriorNames"]:
            for anim, when, skin in ((None, 0, "default"), ("stand", 0.8, "default"), ("attack2", 0.13, "default"),
                                     ("attack1", 0.14, "default"), ("bruise1", 0.1, "default"), ("bruise2", 0.3, "1")):
                im = sk.render(anim, when, skin, (190, 260), (95, 140))
                b = sk.box
                ImageDraw.Draw(im).rectangle((95 + b["x"], 140 - b["y"] - b["height"], 95 + b["x"] + b["width"],
                                              140 - b["y"]), outline=(255, 0, 0, 160))
                poses.append(im)
        else:
            for when in (0.05, 0.12):
                poses.append(sk.render("animation", when, "1", (230, 230), (115, 115)))
    grid(poses, 1400, bg).save(os.path.join(out, "figures.png"))
    sup = readers.frames(os.path.join(res, t["kSuperEffectFrames"]))
    scene = Image.open(os.path.join(res, t["kBackgroundPicture"])).convert("RGBA")
    logo = Image.open(os.path.join(res, "UI/logo.png")).convert("RGBA")
    scene.alpha_composite(logo, (240 - logo.width // 2, 800 - 655 - logo.height // 2))
    grid([scene] + [sup[k] for k in sorted(sup)], 1600, (40, 40, 50, 255)).save(os.path.join(out, "scene.png"))
    print("written to", out)


if __name__ == "__main__":
    main()
