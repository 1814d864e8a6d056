#!/usr/bin/python3
"""Writes the small pictures, fonts, skeletons, particles and layouts the widget tests read."""
import json
import os
import re

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def solid(name, size, rgba):
    Image.new("RGBA", size, rgba).save(os.path.join(HERE, name))


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


# Font page: every glyph cell is opaque white so tinted letters show their tint.
solid("font.png", (64, 32), (255, 255, 255, 255))
write("font.fnt", """info face="Test" size=16
common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1
page id=0 file="font.png"
chars count=5
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0
char id=66 x=12 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=10 page=0
char id=67 x=22 y=0 width=9 height=14 xoffset=0 yoffset=0 xadvance=10 page=0
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0
char id=48 x=32 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=11 page=0
kernings count=1
kerning first=65 second=66 amount=-2
""")
# The same font at two pixels per point: every number doubled, on a page of twice the size.
os.makedirs(os.path.join(HERE, "..", "2x", "widgets"), exist_ok=True)
Image.new("RGBA", (128, 64), (255, 255, 255, 255)).save(os.path.join(HERE, "..", "2x", "widgets", "font.png"))
with open(os.path.join(HERE, "font.fnt")) as f:
    doubled = re.sub(r"(\b(?:size|lineHeight|base|scaleW|scaleH|x|y|width|height|xoffset|yoffset|xadvance|amount)=)(-?\d+)",
                     lambda m: m.group(1) + str(int(m.group(2)) * 2), f.read())
with open(os.path.join(HERE, "..", "2x", "widgets", "font.fnt"), "w") as f:
    f.write(doubled)
write("bad_char.fnt", """common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1
page id=0 file="font.png"
char id=65 x=0 y=zero width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0
""")
write("no_common.fnt", """page id=0 file="font.png"
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0
""")
write("bad_page_ref.fnt", """common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1
page id=0 file="font.png"
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=3
""")

# Skeleton: a root, a body bone turned by "stand" and an arm; skin "1" swaps the body picture.
solid("hero.png", (64, 64), (255, 255, 255, 255))
write("hero.atlas", """
hero.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 20, 30
  orig: 20, 30
  offset: 0, 0
  index: -1
body_dead
  rotate: false
  xy: 20, 0
  size: 20, 30
  orig: 20, 30
  offset: 0, 0
  index: -1
""")
hero = {
    "skeleton": {"width": 40, "height": 60},
    "bones": [
        {"name": "root"},
        {"name": "body", "parent": "root", "x": 0, "y": 15},
    ],
    "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "ffffffff"}],
    "skins": {
        "default": {"body": {"body": {"x": 0, "y": 0, "width": 20, "height": 30}}},
        "1": {"body": {"body": {"name": "body_dead", "x": 0, "y": 0, "width": 20, "height": 30}}},
    },
    "animations": {
        # Rotation 0 -> 90 over one second: the key at 0.5 s is 45 degrees.
        "turn": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
        "slide": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 10, "y": 0}]}}},
        "hop": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                                  {"time": 0.25, "x": 0, "y": 20}]}}},
        "fade": {"slots": {"body": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}],
                                    "attachment": [{"time": 0, "name": "body"}, {"time": 0.5, "name": None}]}}},
    },
}
write("hero.json", json.dumps(hero, indent=1))
broken = dict(hero)
broken["animations"] = {"turn": {"bones": {"nobody": {"rotate": [{"time": 0, "angle": 1}]}}}}
write("hero_unknown_bone.json", json.dumps(broken))
write("hero_truncated.json", json.dumps(hero)[:120])
write("bad.atlas", """
hero.png
size: 64,64
body
  rotate: false
  xy: 0, zero
  size: 20, 30
""")

# Particles: 10 particles living 1 s, emitted at 10 per second.
solid("spark.png", (4, 4), (255, 255, 255, 255))


def plist(entries):
    body = []
    for key, value in entries.items():
        body.append("  <key>%s</key>" % key)
        if isinstance(value, str):
            body.append("  <string>%s</string>" % value)
        elif isinstance(value, int):
            body.append("  <integer>%d</integer>" % value)
        else:
            body.append("  <real>%s</real>" % repr(value))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' + "\n".join(body) +
            "\n</dict>\n</plist>\n")


spark = {
    "maxParticles": 10, "duration": 0.5, "emitterType": 0, "angle": 90.0, "angleVariance": 0.0,
    "speed": 100.0, "speedVariance": 0.0, "gravityx": 0.0, "gravityy": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "startParticleSize": 8.0, "finishParticleSize": 8.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 1.0,
    "blendFuncSource": 770, "blendFuncDestination": 1, "textureFileName": "spark.png",
}
write("spark.plist", plist(spark))
orbit = dict(spark, emitterType=1, maxRadius=50.0, minRadius=50.0, rotatePerSecond=90.0, duration=-1.0)
write("orbit.plist", plist(orbit))
no_life = {k: v for k, v in spark.items() if k != "particleLifespan"}
write("no_lifespan.plist", plist(no_life))

# Buttons and bars.
solid("btn_normal.png", (40, 20), (255, 0, 0, 255))
solid("btn_pressed.png", (40, 20), (0, 255, 0, 255))
solid("btn_disabled.png", (40, 20), (0, 0, 255, 255))
solid("bar.png", (100, 10), (255, 255, 0, 255))
solid("logo.png", (30, 30), (255, 255, 255, 255))

menu = {
    "designWidth": 480, "designHeight": 800,
    "widgetTree": {
        "classname": "Layout",
        "options": {"name": "root", "tag": 1, "touchEnabled": True, "swallowTouches": False},
        "children": [
            {"classname": "Button", "options": {
                "name": "play", "tag": 201, "x": 240, "y": 400, "touchEnabled": True,
                "normal": "widgets/btn_normal.png", "pressed": "widgets/btn_pressed.png",
                "disabled": "widgets/btn_disabled.png"}},
            {"classname": "Button", "options": {
                "name": "pause", "tag": 203, "x": 100, "y": 100, "visible": False, "touchEnabled": True,
                "normal": "widgets/btn_normal.png"}},
            {"classname": "ImageView", "options": {"name": "logo", "tag": 102, "x": 240, "y": 600,
                                                   "image": "widgets/logo.png"},
             "children": [{"classname": "TextBMFont", "options": {
                 "name": "deep", "tag": 900, "x": 0, "y": 0, "font": "widgets/font.fnt", "text": "AB"}}]},
            {"classname": "LoadingBar", "options": {"name": "bar", "tag": 300, "x": 240, "y": 50,
                                                    "texture": "widgets/bar.png", "percent": 40}},
            {"classname": "TextBMFont", "options": {"name": "time", "tag": 553, "x": 240, "y": 700,
                                                    "font": "widgets/font.fnt", "text": "1:30", "visible": False}},
        ],
    },
}
write("menu.ExportJson", json.dumps(menu, indent=1))
bad_widget = json.loads(json.dumps(menu))
bad_widget["widgetTree"]["children"][0]["options"]["tag"] = "two hundred"
write("bad_tag.ExportJson", json.dumps(bad_widget))
unknown = json.loads(json.dumps(menu))
unknown["widgetTree"]["children"].append({"classname": "Slider", "options": {}})
write("unknown_class.ExportJson", json.dumps(unknown))
write("truncated.ExportJson", json.dumps(menu)[:200])
