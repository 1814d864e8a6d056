"""The two cat warriors: parts drawn with shaded shapes, rigged as skeletons.

The samurai faces right (towards the middle of the screen), the cowboy faces left. The skeleton's
box is centred on the root: feet at the bottom edge, mouth at 65% of its height, as the game aims."""
import os

from PIL import ImageChops, ImageDraw

from .draw import (Canvas, bezier, ellipse_mask, fill, highlight, linear, outline_layer, polygon_mask,
                   rgba, shade, soft, sphere_shading, thick_line)
from .skeleton import Skeleton, keys

BOX_W, BOX_H = 130, 170
INK = (35, 25, 30)


def shaded(cv, mask, color, hl=(0.35, 0.3), line=2.2, gloss=90):
    cv.paste(outline_layer(mask, line * cv.s, rgba(INK)))
    cv.paste(sphere_shading(cv, mask, shade(color, 1.3), color, shade(color, 0.62), hl=hl))
    if gloss:
        cv.paste(highlight(cv, mask, fx=hl[0], fy=hl[1], alpha=gloss))


# -- heads -------------------------------------------------------------------------
def cat_head(fur, stripes, facing, dead=False, band=None):
    """A round cat head, 112 x 100; facing +1 looks right, -1 left."""
    cv = Canvas(112, 100)
    f = facing * 6
    ears = cv.new_mask()
    polygon_mask(cv, [(22, 44), (30, 6), (54, 30)], ears)
    polygon_mask(cv, [(58, 30), (82, 6), (90, 44)], ears)
    head = ellipse_mask(cv, 56, 60, 42, 34)
    polygon_mask(cv, [(14, 62), (4, 72), (18, 76)], head)
    polygon_mask(cv, [(98, 62), (108, 72), (94, 76)], head)
    both = ImageChops.lighter(ears, head)
    cv.paste(outline_layer(both, 2.4 * cv.s, rgba(INK)))
    cv.paste(sphere_shading(cv, both, shade(fur, 1.3), fur, shade(fur, 0.65), hl=(0.4, 0.35)))
    inner = cv.new_mask()
    polygon_mask(cv, [(28, 38), (32, 14), (48, 31)], inner)
    polygon_mask(cv, [(64, 31), (80, 14), (84, 38)], inner)
    cv.paste(fill(inner.size, (245, 160, 170, 255), soft(inner, 0.8 * cv.s)))
    st = cv.new_layer()
    for dx in (-10, 0, 10):
        thick_line(cv, st, [(56 + dx, 28), (56 + dx * 1.2, 40)], 3.2, rgba(stripes))
    for side in (-1, 1):
        for dy in (0, 8):
            thick_line(cv, st, [(56 + side * 41, 56 + dy), (56 + side * 30, 58 + dy)], 2.6, rgba(stripes))
    cv.paste(st, head)
    muz = ellipse_mask(cv, 56 + f, 74, 21, 14)
    cv.paste(sphere_shading(cv, muz, (255, 255, 255), (245, 240, 235), (205, 195, 190), hl=(0.4, 0.3)))
    face = cv.new_layer()
    d = ImageDraw.Draw(face)
    ex = (39 + f, 72 + f)
    if dead:
        for x in ex:
            thick_line(cv, face, [(x - 6, 50), (x + 6, 62)], 3.2, rgba(INK))
            thick_line(cv, face, [(x + 6, 50), (x - 6, 62)], 3.2, rgba(INK))
        tongue = [(56 + f - 4, 80), (56 + f + 6, 80), (56 + f + 5, 90), (56 + f - 3, 90)]
        d.polygon(cv.pts(tongue), fill=(235, 90, 110, 255))
        d.ellipse(cv.sc(56 + f - 4, 84, 56 + f + 6, 93), fill=(235, 90, 110, 255))
        d.line(cv.pts([(56 + f + 1, 81), (56 + f + 1, 89)]), fill=(180, 50, 70, 255), width=int(cv.s))
        drop = [(92, 30), (88, 40), (96, 40)]
        d.polygon(cv.pts(drop), fill=(150, 210, 255, 255))
        d.ellipse(cv.sc(87.5, 36, 96.5, 45), fill=(150, 210, 255, 255))
    else:
        for x in ex:
            d.ellipse(cv.sc(x - 7, 47, x + 7, 65), fill=rgba(INK))
            d.ellipse(cv.sc(x - 7 + 2 * facing + 3, 50, x + 2 * facing + 3, 57), fill=(255, 255, 255, 255))
            d.ellipse(cv.sc(x - 2 - facing, 59, x + 1 - facing, 62), fill=(255, 255, 255, 200))
        # fierce brows slant down towards the nose
        thick_line(cv, face, [(ex[0] - 9, 40), (ex[0] + 7, 45)], 3.0, rgba(INK))
        thick_line(cv, face, [(ex[1] - 7, 45), (ex[1] + 9, 40)], 3.0, rgba(INK))
    nose = [(56 + f - 5, 66), (56 + f + 5, 66), (56 + f, 71)]
    d.polygon(cv.pts(nose), fill=(235, 110, 130, 255))
    mouth = bezier((56 + f - 9, 74), (56 + f - 5, 80), (56 + f, 72)) + bezier((56 + f, 72), (56 + f + 5, 80),
                                                                              (56 + f + 9, 74))
    if not dead:
        d.line(cv.pts(mouth), fill=rgba(INK), width=int(1.8 * cv.s), joint="curve")
    for side in (-1, 1):
        for k, dy in enumerate((-2, 3)):
            x0 = 56 + f + side * 16
            d.line(cv.pts([(x0, 74 + dy), (x0 + side * 22, 70 + dy + k * 6)]), fill=(60, 50, 50, 200),
                   width=int(1.1 * cv.s))
    cheek = cv.new_mask()
    for x in (30 + f, 82 + f):
        ellipse_mask(cv, x, 70, 6, 4, cheek)
    cv.paste(fill(cheek.size, (255, 130, 140, 110), soft(cheek, 1.5 * cv.s)))
    cv.paste(face)
    if band:
        b = cv.new_layer()
        arc = bezier((16, 46), (56, 28), (96, 46), n=30)
        thick_line(cv, b, arc, 9, rgba(INK))
        thick_line(cv, b, arc, 6.5, rgba(band))
        thick_line(cv, b, [(p[0], p[1] - 1.8) for p in arc], 1.6, rgba(shade(band, 1.4)))
        cv.paste(b, ImageChops.lighter(head, ears))
        # the knot and tails fly behind the head
        kx = 56 - facing * 40
        tails = cv.new_mask()
        for dy, ln in ((-2, 22), (8, 18)):
            tip = (kx - facing * ln, 44 + dy + ln * 0.35)
            polygon_mask(cv, [(kx, 40), (kx, 47), tip], tails)
        tails = ImageChops.subtract(tails, head)
        cv.paste(outline_layer(tails, 1.8 * cv.s, rgba(INK)))
        cv.paste(fill(tails.size, rgba(band), tails))
        knot = ellipse_mask(cv, kx, 44, 5, 5)
        cv.paste(outline_layer(knot, 1.6 * cv.s, rgba(INK)))
        cv.paste(fill(knot.size, rgba(shade(band, 0.85)), knot))
    return cv.result()


def cowboy_hat(facing):
    cv = Canvas(124, 64)
    brim = cv.new_mask()
    pts = bezier((4, 44), (30, 62), (94, 62), (120, 44), n=30) + bezier((120, 44), (100, 34), (24, 34), (4, 44), n=30)
    polygon_mask(cv, pts, brim)
    crown = polygon_mask(cv, bezier((34, 46), (28, 20), (34, 4), (50, 8), n=16) +
                         bezier((50, 8), (62, 14), (62, 14), (74, 8), n=10) +
                         bezier((74, 8), (90, 4), (96, 20), (90, 46), n=16))
    color = (150, 95, 50)
    shaded(cv, crown, color, hl=(0.5 - facing * 0.15, 0.3), gloss=60)
    band = cv.new_layer()
    ImageDraw.Draw(band).rectangle(cv.sc(20, 30, 104, 39), fill=(70, 40, 25, 255))
    ImageDraw.Draw(band).rectangle(cv.sc(62 + facing * 10, 30, 70 + facing * 10, 39), fill=(230, 190, 70, 255))
    cv.paste(band, crown)
    shaded(cv, brim, shade(color, 0.92), hl=(0.5, 0.3), gloss=40)
    return cv.result()


# -- body parts ----------------------------------------------------------------------
def torso(cloth, trim, belt, vest=None, scarf=None, facing=1):
    cv = Canvas(72, 70)
    body = polygon_mask(cv, bezier((16, 8), (6, 30), (2, 58), (14, 66), n=16) + [(58, 66)] +
                        bezier((58, 66), (70, 58), (66, 30), (56, 8), n=16))
    body = soft(body, 1.2 * cv.s).point(lambda v: 255 if v > 128 else 0)
    shaded(cv, body, cloth, hl=(0.4 - 0.1 * facing, 0.3), gloss=50)
    deco = cv.new_layer()
    d = ImageDraw.Draw(deco)
    if vest:
        for side in (-1, 1):
            x0 = 36 + side * 8
            d.polygon(cv.pts([(x0, 6), (36 + side * 34, 14), (36 + side * 34, 66), (x0 + side * 2, 66)]),
                      fill=rgba(vest))
            d.line(cv.pts([(x0, 8), (x0 + side * 2, 64)]), fill=rgba(shade(vest, 0.6)), width=int(1.5 * cv.s))
            d.ellipse(cv.sc(x0 + side * 6 - 2, 22, x0 + side * 6 + 2, 26), fill=(230, 200, 90, 255))
    else:
        # a crossed collar
        d.polygon(cv.pts([(22, 6), (30, 6), (44, 40), (38, 44)]), fill=rgba(trim))
        d.polygon(cv.pts([(50, 6), (42, 6), (32, 40), (38, 44)]), fill=rgba(shade(trim, 0.92)))
    d.rectangle(cv.sc(0, 46, 72, 55), fill=rgba(belt))
    d.line(cv.pts([(0, 47), (72, 47)]), fill=rgba(shade(belt, 1.4)), width=int(cv.s))
    if vest:
        d.rectangle(cv.sc(30, 45, 42, 56), fill=(235, 195, 80, 255))
        d.rectangle(cv.sc(33, 48, 39, 53), fill=rgba(shade(belt, 0.8)))
    else:
        d.polygon(cv.pts([(36 - facing * 14, 52), (36 - facing * 22, 66), (36 - facing * 16, 66)]), fill=rgba(belt))
    cv.paste(deco, body)
    if scarf:
        sc = polygon_mask(cv, [(14, 2), (58, 2), (50, 12), (36, 26), (22, 12)])
        shaded(cv, sc, scarf, gloss=60, line=1.8)
        dots = cv.new_layer()
        for x, y in ((28, 8), (44, 8), (36, 16)):
            ImageDraw.Draw(dots).ellipse(cv.sc(x - 1.6, y - 1.6, x + 1.6, y + 1.6), fill=(255, 255, 255, 230))
        cv.paste(dots, sc)
    return cv.result()


def limb(cloth, paw, length=38, width=22, cuff=None):
    """An arm or leg hanging down from its joint at the top centre."""
    cv = Canvas(width + 6, length + 6)
    cx = (width + 6) / 2
    sleeve = polygon_mask(cv, [(cx - width / 2 + 1, 3), (cx + width / 2 - 1, 3), (cx + width / 2, length - 10),
                               (cx - width / 2, length - 10)])
    ellipse_mask(cv, cx, 6, width / 2 - 1, 5, sleeve)
    shaded(cv, sleeve, cloth, gloss=40, line=2)
    if cuff:
        c = polygon_mask(cv, [(cx - width / 2, length - 16), (cx + width / 2, length - 16), (cx + width / 2, length - 9),
                              (cx - width / 2, length - 9)])
        cv.paste(fill(c.size, rgba(cuff), c))
    p = ellipse_mask(cv, cx, length - 6, width / 2 - 1, 8)
    shaded(cv, p, paw, gloss=60, line=2)
    return cv.result()


def boot_leg(pants, boot, facing):
    cv = Canvas(30, 36)
    leg = polygon_mask(cv, [(6, 2), (24, 2), (23, 20), (7, 20)])
    shaded(cv, leg, pants, gloss=30, line=2)
    b = polygon_mask(cv, [(6, 16), (24, 16), (24, 28), (15 - facing * 13, 28), (15 - facing * 13, 33),
                          (15 + facing * 12, 33), (24, 30)])
    b = ImageChops.lighter(b, ellipse_mask(cv, 15 - facing * 6, 30, 10, 4))
    shaded(cv, b, boot, gloss=70, line=2)
    return cv.result()


def cat_tail(fur, stripes, facing):
    cv = Canvas(40, 66)
    pts = bezier((20 + facing * 0, 64), (20 - facing * 18, 40), (20 + facing * 16, 18), (20 - facing * 6, 4), n=30)
    layer = cv.new_layer()
    thick_line(cv, layer, pts, 11, (255, 255, 255, 255))
    m = layer.split()[3]
    shaded(cv, m, fur, gloss=50, line=2)
    st = cv.new_layer()
    for i in (8, 15, 22):
        x, y = pts[i]
        ImageDraw.Draw(st).ellipse(cv.sc(x - 6, y - 2, x + 6, y + 2), fill=rgba(stripes))
    cv.paste(st, m)
    return cv.result()


def katana():
    cv = Canvas(134, 18)
    blade = polygon_mask(cv, bezier((34, 6), (80, 4), (118, 3), (132, 1), n=20) + [(128, 9)] +
                         bezier((128, 9), (100, 11), (70, 12), (34, 12), n=20))
    cv.paste(outline_layer(blade, 1.6 * cv.s, rgba(INK)))
    cv.paste(linear(blade.size, cv.sc(0, 3)[0:2], cv.sc(0, 12)[0:2],
                    [(0, (255, 255, 255)), (0.35, (215, 225, 235)), (0.7, (150, 160, 175)), (1, (110, 115, 130))],
                    blade))
    hamon = cv.new_layer()
    thick_line(cv, hamon, bezier((36, 8.5), (80, 8), (110, 7), (126, 5), n=20), 0.9, (255, 255, 255, 200))
    cv.paste(hamon, blade)
    grip = polygon_mask(cv, [(2, 5), (28, 5), (28, 13), (2, 13)])
    shaded(cv, grip, (40, 30, 60), gloss=30, line=1.6)
    wrap = cv.new_layer()
    for i in range(5):
        x = 4 + i * 5
        ImageDraw.Draw(wrap).polygon(cv.pts([(x, 5), (x + 3, 9), (x, 13), (x - 3, 9)]), fill=(220, 200, 150, 255))
    cv.paste(wrap, grip)
    guard = ellipse_mask(cv, 31, 9, 3.5, 8)
    shaded(cv, guard, (220, 170, 50), gloss=80, line=1.4)
    return cv.result()


def revolver():
    cv = Canvas(78, 40)
    barrel = polygon_mask(cv, [(2, 6), (46, 6), (46, 14), (2, 14)])
    shaded(cv, barrel, (150, 155, 170), hl=(0.4, 0.2), gloss=120, line=1.8)
    sight = polygon_mask(cv, [(3, 2), (8, 2), (8, 6), (3, 6)])
    cv.paste(fill(sight.size, rgba(INK), sight))
    drum = ellipse_mask(cv, 52, 14, 10, 9)
    shaded(cv, drum, (120, 125, 140), gloss=120, line=1.8)
    grip = polygon_mask(cv, bezier((56, 14), (66, 14), (76, 24), (74, 38), n=12) + [(62, 38)] +
                        bezier((62, 38), (62, 28), (56, 22), (50, 22), n=10))
    shaded(cv, grip, (140, 80, 40), gloss=60, line=1.8)
    trig = cv.new_layer()
    ImageDraw.Draw(trig).arc(cv.sc(42, 16, 56, 30), 0, 180, fill=rgba(INK), width=int(2 * cv.s))
    cv.paste(trig)
    return cv.result()


# -- rigs -------------------------------------------------------------------------------
def rig(name, facing, parts, band=None):
    """Bones and slots shared by both cats; `parts` maps slot names to pictures."""
    s = facing
    sk = Skeleton(name)
    sk.bone("root")
    sk.bone("hip", "root", 0, -55)
    sk.bone("tail", "hip", -s * 26, 4)
    sk.bone("leg_b", "hip", -s * 13, 0)
    sk.bone("leg_f", "hip", s * 13, 0)
    sk.bone("body", "hip", 0, 0, length=50)
    sk.bone("arm_b", "body", -s * 26, 46)
    sk.bone("head", "body", 0, 54)
    sk.bone("arm_f", "body", s * 24, 44)
    sk.bone("weapon", "arm_f", 0, -26, parts["weapon_rot"])
    if "hat" in parts:
        sk.bone("hat", "head", -s * 2, 70)
    sk.slot("tail", "tail", "tail", parts["tail"], -s * 4, 26)
    sk.slot("leg_b", "leg_b", "leg", parts["leg"], 0, -14)
    sk.slot("arm_b", "arm_b", "arm", parts["arm"], 0, -13)
    sk.slot("leg_f", "leg_f", "leg", parts["leg"], 0, -14)
    sk.slot("body", "body", "body", parts["body"], 0, 27)
    sk.slot("head", "head", "head", parts["head"], -s * 6, 51)
    if "hat" in parts:
        sk.slot("hat", "hat", "hat", parts["hat"], 0, 16)
    sk.slot("weapon", "weapon", "weapon", parts["weapon"], *parts["weapon_at"])
    sk.slot("arm_f", "arm_f", "arm", parts["arm"], 0, -13)
    sk.skin("1", "head", "head_dead", parts["head_dead"])
    return sk


def mirror(track, s):
    """Rotations and x moves flip for a cat that faces the other way."""
    out = {}
    for bone, tr in track.items():
        out[bone] = {}
        for kind, ks in tr.items():
            ks2 = []
            for k in ks:
                k = dict(k)
                if kind == "rotate":
                    k["angle"] = k["angle"] * s
                elif kind == "translate":
                    k["x"] = k["x"] * s
                ks2.append(k)
            out[bone][kind] = ks2
    return out


def common_animations(sk, s):
    stand = {
        "body": {"scale": keys("scale", (0, 1, 1), (0.8, 1.02, 1.04), (1.6, 1, 1))},
        "head": {"translate": keys("translate", (0, 0, 0), (0.8, 0, 2.2), (1.6, 0, 0)),
                 "rotate": keys("rotate", (0, 0), (0.8, -2), (1.6, 0))},
        "tail": {"rotate": keys("rotate", (0, 0), (0.8, 12), (1.6, 0))},
        "arm_f": {"rotate": keys("rotate", (0, 0), (0.8, 4), (1.6, 0))},
        "arm_b": {"rotate": keys("rotate", (0, 0), (0.8, -4), (1.6, 0))},
    }
    sk.animation("stand", mirror(stand, s))
    hurt = "ff9090ff"
    flash = keys("color", (0, "ffffffff"), (0.05, hurt), (0.2, "ffffffff"), (0.3, hurt), (0.5, "ffffffff"))
    bruise1 = {
        "body": {"translate": keys("translate", (0, 0, 0), (0.08, -8, 0), (0.5, 0, 0)),
                 "rotate": keys("rotate", (0, 0), (0.08, 10), (0.3, -3), (0.5, 0))},
        "head": {"rotate": keys("rotate", (0, 0), (0.08, 16), (0.3, -5), (0.5, 0)),
                 "translate": keys("translate", (0, 0, 0), (0.08, -3, -2), (0.5, 0, 0))},
        "arm_f": {"rotate": keys("rotate", (0, 0), (0.08, -35), (0.5, 0))},
        "arm_b": {"rotate": keys("rotate", (0, 0), (0.08, -40), (0.5, 0))},
        "tail": {"rotate": keys("rotate", (0, 0), (0.08, -25), (0.5, 0))},
    }
    sk.animation("bruise1", mirror(bruise1, s),
                 {slot: {"color": flash} for slot in ("body", "head", "arm_f", "arm_b")})
    slump = {
        "hip": {"translate": keys("translate", (0, 0, -6), (0.6, 0, -7), (1.2, 0, -6))},
        "body": {"rotate": keys("rotate", (0, 14), (0.6, 12), (1.2, 14))},
        "head": {"rotate": keys("rotate", (0, 24), (0.6, 28), (1.2, 24)),
                 "translate": keys("translate", (0, -4, -6), (1.2, -4, -6))},
        "arm_f": {"rotate": keys("rotate", (0, -10), (0.6, -14), (1.2, -10))},
        "arm_b": {"rotate": keys("rotate", (0, 12), (1.2, 12))},
        "weapon": {"rotate": keys("rotate", (0, -115), (1.2, -115))},
        "tail": {"rotate": keys("rotate", (0, -40), (0.6, -36), (1.2, -40))},
        "leg_f": {"rotate": keys("rotate", (0, 18), (1.2, 18))},
        "leg_b": {"rotate": keys("rotate", (0, -10), (1.2, -10))},
    }
    grey = keys("color", (0, "c8c8d2ff"), (1.2, "c8c8d2ff"))
    sk.animation("bruise2", mirror(slump, s), {slot: {"color": grey} for slot in ("body", "arm_f", "arm_b")})


def samurai():
    s = 1
    fur, stripes = (245, 160, 70), (200, 100, 30)
    parts = {
        "head": cat_head(fur, stripes, s, band=(215, 35, 45)),
        "head_dead": cat_head(fur, stripes, s, dead=True, band=(215, 35, 45)),
        "body": torso((40, 55, 110), (240, 240, 235), (200, 40, 40), facing=s),
        "arm": limb((40, 55, 110), (255, 250, 240), 36, 20, cuff=(240, 240, 235)),
        "leg": limb((55, 55, 70), (255, 250, 240), 34, 24),
        "tail": cat_tail(fur, stripes, s),
        "weapon": katana(), "weapon_rot": 62, "weapon_at": (52, 0),
    }
    sk = rig("wushi", s, parts)
    common_animations(sk, s)
    slash = {
        "arm_f": {"rotate": keys("rotate", (0, 0), (0.05, 100), (0.13, 20), (0.3, 0))},
        "weapon": {"rotate": keys("rotate", (0, 0), (0.05, 10), (0.13, -105), (0.22, -95), (0.3, 0))},
        "body": {"rotate": keys("rotate", (0, 0), (0.05, 6), (0.13, -10), (0.3, 0)),
                 "translate": keys("translate", (0, 0, 0), (0.13, 6, 0), (0.3, 0, 0))},
        "head": {"rotate": keys("rotate", (0, 0), (0.05, 5), (0.13, -6), (0.3, 0))},
        "arm_b": {"rotate": keys("rotate", (0, 0), (0.05, 40), (0.13, -30), (0.3, 0))},
        "tail": {"rotate": keys("rotate", (0, 0), (0.13, 22), (0.3, 0))},
    }
    sweep = {
        "arm_f": {"rotate": keys("rotate", (0, 0), (0.06, -40), (0.14, 85), (0.3, 0))},
        "weapon": {"rotate": keys("rotate", (0, 0), (0.06, 40), (0.14, -80), (0.3, 0))},
        "body": {"rotate": keys("rotate", (0, 0), (0.06, 5), (0.14, -8), (0.3, 0))},
        "tail": {"rotate": keys("rotate", (0, 0), (0.14, 18), (0.3, 0))},
    }
    sk.animation("attack2", slash)
    sk.animation("attack1", sweep)
    return sk


def cowboy():
    s = -1
    fur, stripes = (170, 170, 180), (105, 105, 120)
    parts = {
        "head": cat_head(fur, stripes, s),
        "head_dead": cat_head(fur, stripes, s, dead=True),
        "hat": cowboy_hat(s),
        "body": torso((235, 225, 200), None, (95, 60, 35), vest=(140, 80, 40), scarf=(205, 40, 40), facing=s),
        "arm": limb((235, 225, 200), (245, 245, 250), 36, 20, cuff=(140, 80, 40)),
        "leg": boot_leg((60, 90, 150), (120, 70, 35), s),
        "tail": cat_tail(fur, stripes, s),
        "weapon": revolver(), "weapon_rot": 60, "weapon_at": (-27, 8),
    }
    sk = rig("niuzai", s, parts)
    common_animations(sk, s)
    shot = {
        "arm_f": {"rotate": keys("rotate", (0, 0), (0.04, 135), (0.08, 150), (0.18, 135), (0.3, 0))},
        "weapon": {"rotate": keys("rotate", (0, 0), (0.04, -30), (0.08, -15), (0.18, -30), (0.3, 0))},
        "body": {"rotate": keys("rotate", (0, 0), (0.08, -5), (0.3, 0)),
                 "translate": keys("translate", (0, 0, 0), (0.08, -5, 0), (0.3, 0, 0))},
        "hat": {"translate": keys("translate", (0, 0, 0), (0.08, 0, 5), (0.18, 0, 0))},
        "head": {"rotate": keys("rotate", (0, 0), (0.08, 4), (0.3, 0))},
        "tail": {"rotate": keys("rotate", (0, 0), (0.1, 18), (0.3, 0))},
    }
    fan = {
        "arm_f": {"rotate": keys("rotate", (0, 0), (0.04, 110), (0.08, 125), (0.14, 110), (0.2, 125), (0.3, 0))},
        "weapon": {"rotate": keys("rotate", (0, 0), (0.04, -5), (0.08, 10), (0.14, -5), (0.2, 10), (0.3, 0))},
        "hat": {"translate": keys("translate", (0, 0, 0), (0.08, 0, 4), (0.14, 0, 0), (0.2, 0, 4), (0.3, 0, 0))},
    }
    sk.animation("attack2", mirror(shot, s))
    sk.animation("attack1", mirror(fan, s))
    return sk


def build(res):
    made = {}
    for sk in (samurai(), cowboy()):
        folder = os.path.join(res, "warrior", sk.name)
        sk.write(folder, f"{sk.name}.json", f"{sk.name}.atlas", (-BOX_W / 2, -BOX_H / 2, BOX_W, BOX_H))
        made[sk.name] = sk
    return made
