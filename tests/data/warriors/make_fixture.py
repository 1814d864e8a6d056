#!/usr/bin/env python3
"""Writes the small warrior skeletons and status pictures the warrior tests load.

Every picture is a flat rectangle with a known size, so the tests can reason about bounding
boxes: a warrior's body fills its whole 120 x 160 skeleton box in every pose.
Run from this folder with /usr/bin/python3 (needs PIL).
"""
import json
import os

from PIL import Image, ImageDraw


def skeleton(name, colour):
    os.makedirs(f"warrior/{name}", exist_ok=True)
    page = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(page)
    draw.rectangle([0, 0, 119, 159], fill=colour)
    draw.rectangle([128, 0, 247, 159], fill=(90, 90, 90, 255))
    page.save(f"warrior/{name}/{name}.png")
    regions = "".join(
        f"{region}\n  rotate: false\n  xy: {x}, 0\n  size: 120, 160\n  orig: 120, 160\n"
        "  offset: 0, 0\n  index: -1\n"
        for region, x in (("body", 0), ("body_dead", 128)))
    with open(f"warrior/{name}/{name}.atlas", "w") as out:
        out.write(f"\n{name}.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\n"
                  f"repeat: none\n{regions}")

    # Only a picture-less tail bone moves, so the body's box is the same in every pose.
    def tail(duration, angle):
        return {"bones": {"tail": {"rotate": [{"time": 0, "angle": 0},
                                              {"time": duration, "angle": angle}]}}}

    data = {
        "skeleton": {"width": 120, "height": 160},
        "bones": [{"name": "root"}, {"name": "tail", "parent": "root", "x": 0, "y": 40, "length": 20}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
        "skins": {
            "default": {"body": {"body": {"x": 0, "y": 80, "width": 120, "height": 160}}},
            "1": {"body": {"body": {"name": "body_dead", "x": 0, "y": 80, "width": 120, "height": 160}}},
        },
        "animations": {
            "stand": tail(1.0, 10),
            "attack1": tail(0.3, 30),
            "attack2": tail(0.3, 45),
            "bruise1": tail(0.4, -20),
            "bruise2": tail(0.5, -40),
        },
    }
    with open(f"warrior/{name}/{name}.json", "w") as out:
        json.dump(data, out, indent=1)


def picture(path, size, colour):
    Image.new("RGBA", size, colour).save(path)


skeleton("wushi", (200, 60, 60, 255))
skeleton("niuzai", (60, 60, 200, 255))
os.makedirs("status", exist_ok=True)
picture("status/power_1.png", (100, 16), (255, 80, 80, 255))
picture("status/power_1b.png", (100, 16), (255, 200, 80, 255))
picture("status/power_2.png", (100, 16), (80, 80, 255, 255))
picture("status/power_2b.png", (100, 16), (80, 200, 255, 255))
picture("status/power_3.png", (108, 22), (40, 40, 40, 255))
picture("status/xue_1.png", (24, 24), (255, 0, 0, 255))
picture("status/xue_2.png", (24, 24), (90, 90, 90, 255))
