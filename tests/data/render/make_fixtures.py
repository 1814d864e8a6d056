#!/usr/bin/python3
"""Makes the pictures and atlas used by the renderer tests (run from anywhere)."""
import os
import re

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
RED, GREEN, BLUE, WHITE = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255)


def quadrants():
    # 40x40: red top left, green top right, blue bottom left, white bottom right.
    img = Image.new("RGBA", (40, 40))
    for x in range(40):
        for y in range(40):
            img.putpixel((x, y), (RED if x < 20 else GREEN) if y < 20 else (BLUE if x < 20 else WHITE))
    img.save(os.path.join(HERE, "quadrants.png"))


def atlas():
    # A 40x20 picture, red left half and green right half, stored three ways.
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    for x in range(40):          # plain at (0,0), 40x20
        for y in range(20):
            img.putpixel((x, y), RED if x < 20 else GREEN)
    # Turned 90 degrees clockwise at (0,24) and (24,24): 20 wide, 40 high, red on top.
    for ox in (0, 24):
        for x in range(20):
            for y in range(40):
                img.putpixel((ox + x, 24 + y), RED if y < 20 else GREEN)
    img.save(os.path.join(HERE, "atlas.png"))


def atlas_2x():
    # The same atlas at two pixels per point, its right halves blue so a test can tell which set drew.
    os.makedirs(os.path.join(HERE, "2x"), exist_ok=True)
    img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    for x in range(80):
        for y in range(40):
            img.putpixel((x, y), RED if x < 40 else BLUE)
    for ox in (0, 48):
        for x in range(40):
            for y in range(80):
                img.putpixel((ox + x, 48 + y), RED if y < 40 else BLUE)
    img.save(os.path.join(HERE, "2x", "atlas.png"))
    text = open(os.path.join(HERE, "atlas.plist"), encoding="utf-8").read()
    geometry = re.compile(r"(<key>(?:frame|offset|sourceColorRect|sourceSize)</key><string>)([^<]*)(</string>)")
    text = geometry.sub(lambda m: m.group(1) + re.sub(r"-?\d+", lambda n: str(int(n.group()) * 2), m.group(2))
                        + m.group(3), text)
    text = text.replace("<string>{64,64}</string>", "<string>{128,128}</string>")
    open(os.path.join(HERE, "2x", "atlas.plist"), "w", encoding="utf-8").write(text)


quadrants()
atlas()
atlas_2x()
