#!/usr/bin/python3
"""Checks that every asset the game loads, and the application icons, exist and are well formed.

What the game loads is its own table, Classes/common/AssetPaths.h; this script reads it. The denser
sets (2x/, 3x/ beside the 1x files) are checked against their 1x twins: every picture, frame sheet
and atlas at 2x, every font at 2x, 3x and 4x, each at exactly its density times the 1x size (and the
pictures the game shows grown at the further factor the generator's GROWN table gives them).

Usage: check_assets.py [RESOURCES [ICON_DIR]] [--table FILE]. Exit status 1 on a problem."""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops, ImageStat  # noqa: E402

from assetgen import icons, readers  # noqa: E402
from assetgen.fonts import FONTS as FONT_SET  # noqa: E402
from assetgen.pack import GROWN  # noqa: E402

# The whole object's frame, the halves and the smash pieces; the bomb (kind 16) has only the first.
PARTS = ["", "_1a", "_1b", "_2a", "_2b", "_2c", "_2d"]
BOMB = 16
# Density set -> what it must hold beyond the fonts: pictures (PNG, frame sheets, atlases) or not.
DENSITY_SETS = {2: True, 3: False, 4: False}
# A denser picture shrunk to its 1x size, both over grey, may differ from the 1x one by this much at
# most (mean of a channel, 0..255): redrawn detail and edges stay well under it, a misplaced or
# missing part of the drawing does not.
LIKENESS = 16
# The PNG colour types the generator may store a picture in (the smallest that holds it exactly), each
# of which the game decodes to the same RGBA (tests/engine_render/PngColourTypesTest.cpp).
STORED_MODES = {"RGBA", "RGB", "LA", "L", "P"}


def unlikeness(base, dense):
    def over(img):
        grey = Image.new("RGBA", img.size, (128, 128, 128, 255))
        grey.alpha_composite(img.convert("RGBA"))
        return grey.convert("RGB")
    shrunk = over(dense).resize(base.size, Image.BOX)
    return max(ImageStat.Stat(ImageChops.difference(over(base), shrunk)).mean)
ANIMATION = re.compile(r'kAnim\w+ = "(\w+)"')


def frame_sheets(t):
    return t["kFruitFrameFiles"] + [t["kSuperEffectFrames"]]


def table_paths(t):
    """Every file the table names, the built ones included."""
    paths = {p for v in t.values() for p in ([v] if isinstance(v, str) else v) if "/" in p and "." in p}
    paths |= {f"{t['kFruitSoundFolder']}{w}/{s}" for w in t["kWarriorNames"] for s in t["kFruitCutSounds"]}
    return sorted(paths)


class Checker:
    def __init__(self, res, table):
        self.res = res
        self.t = table
        self.problems = []

    def need(self, ok, what):
        if not ok:
            self.problems.append(what)
        return ok

    def path(self, rel):
        return os.path.join(self.res, rel)

    def exists(self, rel):
        return self.need(os.path.isfile(self.path(rel)) and os.path.getsize(self.path(rel)) > 0, f"missing {rel}")

    def files(self):
        t = self.t
        for rel in table_paths(t):
            if self.exists(rel) and rel.endswith(".png"):
                mode = Image.open(self.path(rel)).mode
                self.need(mode in STORED_MODES, f"{rel} is stored as {mode}, which the game is not known to decode")
        ring = t["kRingPicture"]
        if os.path.isfile(self.path(ring)):
            self.need(Image.open(self.path(ring)).size == (252, 252), f"{ring} is not 252 across")
        bars = [t["kBarFramePicture"]] + t["kEnergyBarPictures"] + t["kMonsterBarPictures"]
        sizes = [Image.open(self.path(rel)).size for rel in bars if os.path.isfile(self.path(rel))]
        self.need(len(set(sizes)) == 1 and sizes[0][0] > sizes[0][1], "energy bars must be horizontal and of one size")

    def frames(self):
        t = self.t
        fruit = {}
        for rel in t["kFruitFrameFiles"]:
            if self.exists(rel):
                fruit.update(readers.frames(self.path(rel)))
        for kind, stem in enumerate(t["kFruitStems"], start=1):
            for part in PARTS[:1] if kind == BOMB else PARTS:
                name = f"{stem}{part}.png"
                self.need(name in fruit and fruit[name].getbbox() is not None, f"fruit frame {name} missing or empty")
        rel = t["kSuperEffectFrames"]
        if self.exists(rel):
            got = readers.frames(self.path(rel))
            for n in t["kSuperEffectFrameNames"]:
                self.need(n in got and got[n].getbbox() is not None, f"{rel}: frame {n} missing or empty")

    def particles(self):
        sheets = frame_sheets(self.t)
        for rel in table_paths(self.t):
            if not rel.endswith(".plist") or rel in sheets or not os.path.isfile(self.path(rel)):
                continue
            doc = readers.plist(self.path(rel))
            tex = os.path.join(os.path.dirname(rel), doc.get("textureFileName", ""))
            self.need(os.path.isfile(self.path(tex)), f"{rel}: texture {tex} missing")
            for k in ("maxParticles", "duration", "particleLifespan", "startParticleSize", "blendFuncSource"):
                self.need(k in doc, f"{rel}: key {k} missing")

    def skeletons(self, strings):
        t = self.t
        cat_anims = ANIMATION.findall(open(strings, encoding="utf-8").read())
        self.need(cat_anims, f"{strings}: no animation names")
        pairs = [(js, at, cat_anims if name in t["kWarriorNames"] else ["animation"])
                 for name, js, at in readers.skeleton_files(t)]
        for js, at, anims in pairs:
            if not (self.exists(js) and self.exists(at)):
                continue
            sk = readers.skeleton(self.path(js), self.path(at))
            bones = {b["name"] for b in sk.bones}
            slots = {s["name"] for s in sk.slots}
            for b in sk.bones:
                self.need(b.get("parent") in (None, *bones), f"{js}: bone {b['name']} has an unknown parent")
            for s in sk.slots:
                self.need(s["bone"] in bones, f"{js}: slot {s['name']} on unknown bone")
            self.need("1" in sk.skins, f"{js}: no skin \"1\"")
            for skin, per_slot in sk.skins.items():
                for slot, atts in per_slot.items():
                    self.need(slot in slots, f"{js}: skin {skin} names unknown slot {slot}")
                    for key, a in atts.items():
                        self.need(a.get("name", key) in sk.images, f"{js}: region {a.get('name', key)} not in atlas")
            for a in anims:
                self.need(a in sk.animations, f"{js}: animation {a} missing")
            for name, anim in sk.animations.items():
                for b in anim.get("bones", {}):
                    self.need(b in bones, f"{js}: {name} animates unknown bone {b}")
                for s in anim.get("slots", {}):
                    self.need(s in slots, f"{js}: {name} animates unknown slot {s}")

    def icons(self, folder):
        for n in icons.SIZES:
            rel = os.path.join(folder, f"melonade_{n}.png")
            if not self.need(os.path.isfile(rel), f"missing icon {rel}"):
                continue
            img = Image.open(rel)
            self.need(img.size == (n, n) and img.mode == "RGBA", f"{rel} is not a {n}x{n} RGBA picture")
            alpha = img.getchannel("A")
            covered = sum(1 for a in alpha.getdata() if a > 128) / (n * n)
            self.need(covered > 0.7, f"{rel}: only {covered:.0%} of it is opaque")
            lo, hi = zip(*img.convert("RGB").getextrema())
            self.need(min(h - l for l, h in zip(lo, hi)) > 60, f"{rel}: hardly any contrast")

    def fonts(self):
        """Each atlas at its size, every character of its set present, no glyph without ink."""
        for name, size, _rim, _page_w, chars, _shadow in FONT_SET:
            rel = f"fonts/{name}.fnt"
            if not self.exists(rel):
                continue
            text = open(self.path(rel), encoding="utf-8").read()
            info = re.search(r"^info .*?size=(\d+)", text, re.M)
            self.need(info and int(info.group(1)) == size, f"{rel}: not made at {size} px")
            common = re.search(r"^common lineHeight=(\d+) base=(\d+) scaleW=(\d+) scaleH=(\d+)", text, re.M)
            page_rel = os.path.join("fonts", re.search(r'page id=0 file="([^"]+)"', text).group(1))
            if not (self.need(common, f"{rel}: no common line") and self.exists(page_rel)):
                continue
            page = Image.open(self.path(page_rel)).convert("RGBA")
            self.need(page.size == (int(common.group(3)), int(common.group(4))), f"{rel}: page size differs")
            self.need(int(common.group(1)) >= size, f"{rel}: line height below the font size")
            alpha = page.getchannel("A")
            glyphs = {}
            for m in re.finditer(r"^char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+)", text, re.M):
                glyphs[int(m.group(1))] = tuple(int(v) for v in m.groups()[1:])
            for ch in chars:
                g = glyphs.get(ord(ch))
                if not self.need(g is not None, f"{rel}: no glyph for {ch!r}") or ch == " ":
                    continue
                x, y, w, h = g
                inside = w > 0 and h > 0 and x + w <= page.width and y + h <= page.height
                self.need(inside and alpha.crop((x, y, x + w, y + h)).getbbox() is not None,
                          f"{rel}: glyph {ch!r} is empty or off its page")

    def drawn_at_1x(self):
        """Every picture, atlas and frame sheet of the 1x set, fonts aside."""
        out = set()
        for dirpath, dirs, files in os.walk(self.res):
            if dirpath == self.res:
                dirs[:] = [d for d in dirs if d not in ("fonts", "res", "sound") and not re.fullmatch(r"\dx", d)]
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), self.res)
                if f.endswith((".png", ".atlas")) or (f.endswith(".plist") and "frames" in readers.plist(self.path(rel))):
                    out.add(rel)
        return out

    def densities(self):
        for d, pictures in DENSITY_SETS.items():
            folder = f"{d}x"
            root = os.path.join(self.res, folder)
            if not self.need(os.path.isdir(root), f"missing density set {folder}/"):
                continue
            held = {os.path.relpath(os.path.join(dirpath, f), root)
                    for dirpath, _, files in os.walk(root) for f in files}
            wanted = {f"fonts/{name}.fnt" for name, *_ in FONT_SET}
            if pictures:
                wanted |= self.drawn_at_1x()
            for rel in sorted(wanted - held):
                self.need(False, f"{folder}/{rel} missing")
            pages = set()
            lone = {rel for rel in held if not os.path.isfile(self.path(rel))}
            for rel in sorted(lone):
                self.need(False, f"{folder}/{rel} has no 1x twin")
            for rel in sorted(held - lone):
                twin = DensityTwin(self, d, rel)
                if rel.endswith(".fnt"):
                    pages |= twin.font()
                elif rel.endswith(".atlas"):
                    pages |= twin.atlas()
                elif rel.endswith(".plist"):
                    pages |= twin.sheet()
            for rel in sorted(held - lone - pages):
                if rel.endswith(".png"):
                    DensityTwin(self, d, rel).picture()

    def layouts(self):
        main = {102: True, 201: True, 211: True, 212: True, 202: False, 203: False, 204: False, 210: False,
                552: False, 553: False, 554: False, 206: None, 207: None, 208: None, 209: None}
        for rel, tags in ((self.t["kMainLayout"], main), (self.t["kPauseLayout"], {205: None})):
            if not self.exists(rel):
                continue
            doc = json.load(open(self.path(rel), encoding="utf-8"))
            tree = doc["widgetTree"]
            self.need(tree["classname"] == "Layout", f"{rel}: root is not a Layout")
            kids = {c["options"].get("tag"): c for c in tree["children"]}
            for tag, visible in tags.items():
                if not self.need(tag in kids, f"{rel}: tag {tag} is not a child of the root"):
                    continue
                o = kids[tag]["options"]
                if visible is not None:
                    self.need(o["visible"] == visible, f"{rel}: tag {tag} should start {'shown' if visible else 'hidden'}")
                for key in ("normal", "pressed", "disabled", "image", "font"):
                    if key in o:
                        self.exists(o[key])


class DensityTwin:
    """A file of the set of density d beside the 1x file of the same path."""

    def __init__(self, checker, d, rel):
        self.c, self.rel, self.folder = checker, rel, f"{d}x"
        # Texture pixels per design point the file must have.
        self.d = d * GROWN.get(rel, 1)
        self.name = f"{self.folder}/{rel}"
        self.dense = os.path.join(checker.res, self.folder, rel)
        self.base = checker.path(rel)

    def scaled(self, size):
        return tuple(v * self.d for v in size)

    def alike(self, what, base, dense):
        if dense.size == self.scaled(base.size):
            off = unlikeness(base, dense)
            self.c.need(off <= LIKENESS, f"{what} is drawn unlike its 1x twin (off by {off:.1f})")

    def picture(self):
        dense, base = Image.open(self.dense), Image.open(self.base)
        self.c.need(dense.size == self.scaled(base.size), f"{self.name} is {dense.size}, not {self.d} x {base.size}")
        self.c.need(dense.mode in STORED_MODES, f"{self.name} is stored as {dense.mode}, which the game is not known to decode")
        self.alike(self.name, base, dense)

    def page(self, file_name):
        """The page picture a descriptor names, kept beside it in the same set."""
        rel = os.path.join(os.path.dirname(self.rel), file_name)
        self.c.need(os.path.isfile(os.path.join(self.c.res, self.folder, rel)), f"{self.name}: page {rel} missing")
        return rel

    def sheet(self):
        got, base = readers.plist(self.dense), readers.plist(self.base)
        if "frames" not in base:  # a particle file: nothing in it depends on the density
            self.c.need(False, f"{self.name}: only the 1x set holds particle files")
            return set()
        self.c.need(got["frames"].keys() == base["frames"].keys(), f"{self.name}: frame names differ from 1x")
        for name in got["frames"].keys() & base["frames"].keys():
            size = tuple(readers.numbers(got["frames"][name]["sourceSize"]))
            want = self.scaled(readers.numbers(base["frames"][name]["sourceSize"]))
            self.c.need(size == want, f"{self.name}: frame {name} is {size}, not {want}")
        cut, whole = readers.frames(self.dense), readers.frames(self.base)
        for name in cut.keys() & whole.keys():
            self.c.need(cut[name].getbbox() is not None, f"{self.name}: frame {name} is empty")
            self.alike(f"{self.name}: frame {name}", whole[name], cut[name])
        return {self.page(got["metadata"]["textureFileName"])}

    def atlas(self):
        got, base = readers.atlas(self.dense), readers.atlas(self.base)
        self.c.need(got.keys() == base.keys(), f"{self.name}: region names differ from 1x")
        for name in got.keys() & base.keys():
            want = self.scaled(base[name].size)
            self.c.need(got[name].size == want, f"{self.name}: region {name} is {got[name].size}, not {want}")
            self.alike(f"{self.name}: region {name}", base[name], got[name])
        return {self.page(open(self.dense, encoding="utf-8").read().splitlines()[1].strip())}

    def font(self):
        """Every metric the layout reads is the 1x one times the density, so text lays out the same."""
        got, base = readers.font_metrics(self.dense), readers.font_metrics(self.base)
        for key in ("lineHeight", "base", "size"):
            self.c.need(got[key] == base[key] * self.d, f"{self.name}: {key} is not {self.d} x its 1x value")
        self.c.need(got["glyphs"].keys() == base["glyphs"].keys(), f"{self.name}: characters differ from 1x")
        for code in got["glyphs"].keys() & base["glyphs"].keys():
            g, b = got["glyphs"][code], base["glyphs"][code]
            for key in ("xoffset", "yoffset", "xadvance", "width", "height"):
                self.c.need(g[key] == b[key] * self.d, f"{self.name}: glyph {code} {key} is not {self.d} x 1x")
        page = self.page(got["page"])
        full = os.path.join(self.c.res, self.folder, page)
        if os.path.isfile(full):
            img = Image.open(full).convert("RGBA")
            self.c.need(img.size == (got["scaleW"], got["scaleH"]), f"{self.name}: page size differs")
            alpha = img.getchannel("A")
            for code, g in got["glyphs"].items():
                if g["width"] and g["height"]:
                    box = (g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"])
                    inside = box[2] <= img.width and box[3] <= img.height
                    self.c.need(inside and alpha.crop(box).getbbox() is not None,
                                f"{self.name}: glyph {code} is empty or off its page")
        return {page}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    ap = argparse.ArgumentParser(description="Checks every asset the game loads, and the application icons.")
    ap.add_argument("resources", nargs="?", default=os.path.join(root, "Resources"))
    ap.add_argument("icons", nargs="?", default=os.path.join(root, "platform", "desktop", "icons"))
    ap.add_argument("--table", default=readers.TABLE, help="the game's asset table (Classes/common/AssetPaths.h)")
    args = ap.parse_args()
    try:
        table = readers.asset_table(args.table)
    except (OSError, ValueError) as e:
        print(f"PROBLEM: the asset table cannot be read: {e}")
        sys.exit(1)
    c = Checker(os.path.abspath(args.resources), table)
    try:
        for step in (c.files, c.frames, c.particles, c.fonts, c.layouts, c.densities):
            step()
        c.skeletons(os.path.join(root, "Classes", "common", "GameStrings.cpp"))
    except KeyError as e:
        c.problems.append(f"the asset table has no entry {e}")
    c.icons(os.path.abspath(args.icons))
    for p in c.problems:
        print("PROBLEM:", p)
    print("assets ok" if not c.problems else f"{len(c.problems)} problem(s)")
    sys.exit(1 if c.problems else 0)


if __name__ == "__main__":
    main()
