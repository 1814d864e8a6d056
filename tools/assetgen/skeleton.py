"""Skeleton files: bones, slots, skins and animations, written as JSON with a text atlas.

Also renders a pose, so the generator can show the assembled figure."""
import json
import math
import os

from PIL import Image

from .draw import density
from .pack import write_atlas


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []          # dicts in parent-first order
        self.slots = []          # draw order
        self.skins = {"default": {}}
        self.images = {}         # region name -> picture
        self.animations = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0):
        b = {"name": name, "x": round(x, 2), "y": round(y, 2), "rotation": round(rotation, 2), "length": length}
        if parent:
            b["parent"] = parent
        self.bones.append(b)

    def slot(self, name, bone, image, picture, x=0.0, y=0.0, rotation=0.0, color="ffffffff"):
        """A slot on `bone` showing `image` (an atlas region) centred at (x, y) in the bone's space."""
        self.slots.append({"name": name, "bone": bone, "attachment": name, "color": color})
        self.add_region(image, picture)
        self.skins["default"][name] = {name: self._att(image, name, x, y, rotation)}

    def add_region(self, image, picture):
        self.images[image] = picture

    def skin(self, skin, slot, image, picture=None, x=None, y=None, rotation=None):
        """Replace a slot's attachment in another skin (same place unless told)."""
        base = self.skins["default"][slot][slot]
        if picture is not None:
            self.add_region(image, picture)
        self.skins.setdefault(skin, {})[slot] = {slot: self._att(
            image, slot, base["x"] if x is None else x, base["y"] if y is None else y,
            base.get("rotation", 0) if rotation is None else rotation)}

    def _att(self, image, key, x, y, rotation):
        w, h = self.images[image].size
        a = {"x": round(x, 2), "y": round(y, 2), "rotation": round(rotation, 2), "width": w, "height": h}
        if image != key:
            a["name"] = image
        return a

    def animation(self, name, bones=None, slots=None):
        anim = {}
        if bones:
            anim["bones"] = bones
        if slots:
            anim["slots"] = slots
        self.animations[name] = anim

    def write(self, folder, json_name, atlas_name, box, atlas_width=512):
        """The atlas of the set being drawn; the skeleton itself, in design points, only with the 1x set."""
        os.makedirs(folder, exist_ok=True)
        write_atlas(os.path.join(folder, atlas_name), sorted(self.images.items()), atlas_width)
        if density() > 1:
            return
        x, y, w, h = box
        doc = {
            "skeleton": {"x": x, "y": y, "width": w, "height": h},
            "bones": self.bones,
            "slots": self.slots,
            "skins": self.skins,
            "animations": self.animations,
        }
        with open(os.path.join(folder, json_name), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")

    # -- posing, for previews ----------------------------------------------
    def pose(self, anim=None, t=0.0):
        """World transforms (a, b, c, d, x, y) of every bone at time t of an animation."""
        tracks = self.animations.get(anim, {}).get("bones", {}) if anim else {}
        world = {}
        for b in self.bones:
            tr = tracks.get(b["name"], {})
            rot = b["rotation"] + _sample(tr.get("rotate"), t, "angle", 0.0)
            tx = b["x"] + _sample(tr.get("translate"), t, "x", 0.0)
            ty = b["y"] + _sample(tr.get("translate"), t, "y", 0.0)
            sx = _sample(tr.get("scale"), t, "x", 1.0)
            sy = _sample(tr.get("scale"), t, "y", 1.0)
            r = math.radians(rot)
            la, lb, lc, ld = math.cos(r) * sx, -math.sin(r) * sy, math.sin(r) * sx, math.cos(r) * sy
            if "parent" in b:
                pa, pb, pc, pd, px, py = world[b["parent"]]
                world[b["name"]] = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                                    px + pa * tx + pb * ty, py + pc * tx + pd * ty)
            else:
                world[b["name"]] = (la, lb, lc, ld, tx, ty)
        return world

    def render(self, anim=None, t=0.0, skin="default", size=(260, 260), origin=(130, 150), density=1):
        """Draw the figure; `origin` is where the root lands in the picture (in its pixels), `density` the
        atlas pixels per design point of its pictures."""
        world = self.pose(anim, t)
        out = Image.new("RGBA", size, (0, 0, 0, 0))
        slot_tracks = self.animations.get(anim, {}).get("slots", {}) if anim else {}
        for s in self.slots:
            att = self.skins.get(skin, {}).get(s["name"], {}).get(s["name"]) or self.skins["default"][s["name"]][s["name"]]
            img = self.images[att.get("name", s["name"])]
            colour = _sample_colour(slot_tracks.get(s["name"], {}).get("color"), t)
            a, b, c, d, x, y = world[s["bone"]]
            cx = (x + a * att["x"] + b * att["y"]) * density
            cy = (y + c * att["x"] + d * att["y"]) * density
            ang = math.degrees(math.atan2(c, a)) + att["rotation"]
            sx = math.hypot(a, c)
            sy = (a * d - b * c) / (sx or 1)
            pic = img.resize((max(1, int(img.width * sx)), max(1, int(img.height * abs(sy)))), Image.BICUBIC)
            if colour:
                pic = _tint(pic, colour)
            pic = pic.rotate(ang, expand=True, resample=Image.BICUBIC)
            out.alpha_composite(pic, (int(origin[0] + cx - pic.width / 2), int(origin[1] - cy - pic.height / 2)))
        return out


def _sample(keys, t, field, default):
    if not keys:
        return default
    if t <= keys[0]["time"]:
        return keys[0].get(field, default)
    for k0, k1 in zip(keys, keys[1:]):
        if t < k1["time"]:
            if k0.get("curve") == "stepped":
                return k0.get(field, default)
            f = (t - k0["time"]) / (k1["time"] - k0["time"])
            return k0.get(field, default) + (k1.get(field, default) - k0.get(field, default)) * f
    return keys[-1].get(field, default)


def _sample_colour(keys, t):
    if not keys:
        return None
    chosen = keys[0]["color"]
    for k in keys:
        if k["time"] <= t:
            chosen = k["color"]
    return tuple(int(chosen[i:i + 2], 16) for i in (0, 2, 4, 6))


def _tint(img, colour):
    r, g, b, a = img.split()
    r = r.point(lambda v: v * colour[0] // 255)
    g = g.point(lambda v: v * colour[1] // 255)
    b = b.point(lambda v: v * colour[2] // 255)
    a = a.point(lambda v: v * colour[3] // 255)
    return Image.merge("RGBA", (r, g, b, a))


def keys(kind, *pairs, **extra):
    """Key frames: keys("rotate", (0, 0), (0.1, 30)) or keys("translate", (0, 0, 0), ...)."""
    out = []
    for p in pairs:
        if kind == "rotate":
            out.append({"time": p[0], "angle": p[1]})
        elif kind in ("translate", "scale"):
            out.append({"time": p[0], "x": p[1], "y": p[2]})
        elif kind == "color":
            out.append({"time": p[0], "color": p[1]})
    return out
