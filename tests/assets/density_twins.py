#!/usr/bin/python3
"""The asset checker holds each denser set to its 1x twins: a copy of the resources with one fault
planted at a time must be named by the checker, and the untouched copy must pass.

Usage: density_twins.py RESOURCES WORK_DIR"""
import os
import re
import shutil
import subprocess
import sys

from PIL import Image

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_assets.py")


def shift_advance(root):
    path = os.path.join(root, "3x/fonts/text28.fnt")
    text = open(path, encoding="utf-8").read()
    # One glyph advancing a pixel further than three times its 1x advance.
    text = re.sub(r"(char id=65 .*?xadvance=)(\d+)", lambda m: m.group(1) + str(int(m.group(2)) + 1), text, count=1)
    open(path, "w", encoding="utf-8").write(text)


def shrink_picture(root):
    path = os.path.join(root, "2x/course/shouzhi.png")
    img = Image.open(path)
    img.resize((img.width - 2, img.height)).save(path)


def turn_picture(root):
    path = os.path.join(root, "2x/UI/logo.png")
    Image.open(path).rotate(180).save(path)


def drop_picture(root):
    os.remove(os.path.join(root, "2x/status/xue_1.png"))


def stray_file(root):
    shutil.copy(os.path.join(root, "course/yuan.png"), os.path.join(root, "2x/course/only_here.png"))


def drop_frame(root):
    path = os.path.join(root, "2x/specially_effect/superEvent/superEffectSprite.plist")
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"\t\t<key>double.png</key>\n\t\t<dict>.*?\n\t\t</dict>\n", "", text, count=1, flags=re.S)
    open(path, "w", encoding="utf-8").write(text)


def ungrown_region(root):
    """The explosion's ring drawn at only its set's density, as an ungrown picture would be."""
    path = os.path.join(root, "2x/specially_effect/baozha1/skeleton.atlas")
    lines = open(path, encoding="utf-8").read().splitlines()
    at = lines.index("ring") + 3
    w, h = (int(v) // 2 for v in lines[at].split(":")[1].split(","))
    lines[at] = f"  size: {w}, {h}"
    open(path, "w", encoding="utf-8").write("\n".join(lines) + "\n")


def ungrown_particle(root):
    path = os.path.join(root, "2x/specially_effect/double_event/texiao_yuan.png")
    img = Image.open(path)
    img.resize((img.width // 2, img.height // 2)).save(path)


def drop_font_page(root):
    os.remove(os.path.join(root, "2x/fonts/70.png"))


# Fault, and what the checker must say about it.
CASES = [
    (shift_advance, r"3x/fonts/text28.fnt: glyph 65 xadvance"),
    (shrink_picture, r"2x/course/shouzhi.png is \(\d+, \d+\), not 2 x"),
    (drop_picture, r"2x/status/xue_1.png missing"),
    (turn_picture, r"2x/UI/logo.png is drawn unlike its 1x twin"),
    (stray_file, r"2x/course/only_here.png has no 1x twin"),
    (drop_frame, r"superEffectSprite.plist: frame names differ"),
    (drop_font_page, r"2x/fonts/70.fnt: page fonts/70.png missing"),
    (ungrown_region, r"2x/specially_effect/baozha1/skeleton.atlas: region ring is \(400, 400\), not \(800, 800\)"),
    (ungrown_particle, r"2x/specially_effect/double_event/texiao_yuan.png is \(\d+, \d+\), not 4 x"),
]


def check(root):
    run = subprocess.run(["/usr/bin/python3", CHECKER, root], capture_output=True, text=True)
    return run.returncode, run.stdout


def main():
    resources, work = sys.argv[1], sys.argv[2]
    failures = []
    copy = os.path.join(work, "resources")
    for fault, expected in [(None, None)] + CASES:
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(resources, copy)
        if fault:
            fault(copy)
        code, out = check(copy)
        name = fault.__name__ if fault else "untouched copy"
        if fault is None and code != 0:
            failures.append(f"{name}: the checker failed:\n{out}")
        if fault and (code == 0 or not re.search(expected, out)):
            failures.append(f"{name}: expected /{expected}/ and a failure, got {code}:\n{out}")
    shutil.rmtree(copy, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    print("density checks ok" if not failures else f"{len(failures)} case(s) failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
