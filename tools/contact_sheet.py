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
    fr = readers.frames(os.path.join(res, "fruit/scheme2/fruitscheme2.plist"))
    fr.update(readers.frames(os.path.join(res, "fruit/scheme2/superfruit.plist")))
    grid([fr[k] for k in sorted(fr)], 1400, bg).save(os.path.join(out, "fruit.png"))
    ui = sorted(f for f in os.listdir(os.path.join(res, "UI")) if f.endswith(".png"))
    pics = [Image.open(os.path.join(res, "UI", f)).convert("RGBA") for f in ui]
    for rel in ("status/power_3.png", "status/power_1.png", "status/power_1b.png", "status/power_2.png",
                "status/power_2b.png", "status/xue_1.png", "status/xue_2.png", "background/newhigh.png",
                "course/shouzhi.png", "course/fingertouch.png", "course/yuan.png", "course/kuang_1.png",
                "fonts/70.png"):
        pics.append(Image.open(os.path.join(res, rel)).convert("RGBA"))
    grid(pics, 1400, bg).save(os.path.join(out, "ui.png"))
    poses = []
    for w in ("wushi", "niuzai"):
        sk = readers.skeleton(os.path.join(res, f"warrior/{w}/{w}.json"), os.path.join(res, f"warrior/{w}/{w}.atlas"))
        for anim, t, skin in ((None, 0, "default"), ("stand", 0.8, "default"), ("attack2", 0.13, "default"),
                              ("attack1", 0.14, "default"), ("bruise1", 0.1, "default"), ("bruise2", 0.3, "1")):
            im = sk.render(anim, t, skin, (190, 260), (95, 140))
            b = sk.box
            ImageDraw.Draw(im).rectangle((95 + b["x"], 140 - b["y"] - b["height"], 95 + b["x"] + b["width"],
                                          140 - b["y"]), outline=(255, 0, 0, 160))
            poses.append(im)
    for e in ("daoguang", "kaiqiang", "baozha1", "baozha2"):
        sk = readers.skeleton(os.path.join(res, f"specially_effect/{e}/skeleton.json"),
                              os.path.join(res, f"specially_effect/{e}/skeleton.atlas"))
        for t in (0.05, 0.12):
            poses.append(sk.render("animation", t, "1", (230, 230), (115, 115)))
    grid(poses, 1400, bg).save(os.path.join(out, "figures.png"))
    sup = readers.frames(os.path.join(res, "specially_effect/superEvent/superEffectSprite.plist"))
    scene = Image.open(os.path.join(res, "background/concept800.png")).convert("RGBA")
    logo = Image.open(os.path.join(res, "UI/logo.png")).convert("RGBA")
    scene.alpha_composite(logo, (240 - logo.width // 2, 800 - 655 - logo.height // 2))
    grid([scene] + [sup[k] for k in sorted(sup)], 1600, (40, 40, 50, 255)).save(os.path.join(out, "scene.png"))
    print("written to", out)


if __name__ == "__main__":
    main()
