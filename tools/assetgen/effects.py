"""Skeletal one-shot effects, the super-event scenery sheet and the event particles."""
import math
import os

from PIL import ImageChops, ImageDraw

from .draw import (Canvas, ellipse_mask, fill, font, linear, polygon_mask, radial, rgba, rng, shade, soft,
                   star_points, text_image)
from .pack import grown, save_png, write_frames
from .particles import write_particles
from .skeleton import Skeleton, keys


def glow_disc(size, core, edge, hard=0.0):
    cv = Canvas(size, size, 2)
    c = size * cv.s / 2
    cv.paste(radial(cv.size, (c, c), c, [(0, rgba(core, 255)), (hard, rgba(core, 255)), (0.55, rgba(edge, 170)),
                                          (1, rgba(edge, 0))]))
    return cv.result()


def ring(size, color, width):
    cv = Canvas(size, size, 2)
    m = ellipse_mask(cv, size / 2, size / 2, size / 2 - 3, size / 2 - 3)
    hole = ellipse_mask(cv, size / 2, size / 2, size / 2 - 3 - width, size / 2 - 3 - width)
    band = ImageChops.subtract(m, hole)
    cv.paste(fill(band.size, rgba(color, 220), soft(band, width * 0.35 * cv.s)))
    return cv.result()


def blade_arc():
    """A crescent of light swept around the picture's centre: strongest at its leading end."""
    size = 180
    cv = Canvas(size, size, 3)
    c = size / 2
    outer, inner_r = 84, 62
    pts_o, pts_i = [], []
    a0, a1 = -25, 115
    n = 60
    for i in range(n + 1):
        t = i / n
        a = math.radians(a0 + (a1 - a0) * t)
        thick = math.sin(math.pi * t) ** 0.7
        pts_o.append((c + math.cos(a) * outer, c - math.sin(a) * outer))
        pts_i.append((c + math.cos(a) * (outer - (outer - inner_r) * thick), c - math.sin(a) * (outer - (outer - inner_r) * thick)))
    m = polygon_mask(cv, pts_o + list(reversed(pts_i)))
    cv.paste(fill(m.size, (120, 220, 255, 200), soft(m, 5 * cv.s)))
    cv.paste(fill(m.size, (200, 245, 255, 255), m))
    core = polygon_mask(cv, pts_o[8:-8] + list(reversed([(c + (x - c) * 0.96 + 0, c + (y - c) * 0.96)
                                                          for x, y in pts_o[8:-8]])))
    cv.paste(fill(core.size, (255, 255, 255, 255), soft(core, 0.6 * cv.s)))
    return cv.result()


def spark_star(size, color):
    cv = Canvas(size, size, 3)
    c = size / 2
    g = ellipse_mask(cv, c, c, size * 0.25, size * 0.25)
    cv.paste(fill(g.size, rgba(color, 200), soft(g, size * 0.12 * cv.s)))
    st = polygon_mask(cv, star_points(c, c, size * 0.48, size * 0.07, 4))
    cv.paste(fill(st.size, (255, 255, 255, 255), st))
    return cv.result()


def muzzle_flash():
    """Flame pointing left; its base (the muzzle) is at the right middle."""
    w, h = 120, 70
    cv = Canvas(w, h, 3)
    pts = []
    r = rng(5)
    n = 18
    for i in range(n + 1):
        a = math.pi / 2 + math.pi * i / n
        ln = (0.55 + 0.45 * r.random()) * (1.0 if i % 2 == 0 else 0.55)
        pts.append((w - 6 + math.cos(a) * (w - 10) * ln, h / 2 - math.sin(a) * (h / 2 - 4) * ln ** 0.5))
    m = polygon_mask(cv, pts)
    cv.paste(fill(m.size, (255, 150, 30, 230), soft(m, 2.5 * cv.s)))
    inner = polygon_mask(cv, [(w - 6 - (w - 6 - x) * 0.62, h / 2 + (y - h / 2) * 0.6) for x, y in pts])
    cv.paste(fill(inner.size, (255, 235, 120, 255), soft(inner, 1.5 * cv.s)))
    core = ellipse_mask(cv, w - 16, h / 2, 14, 9)
    cv.paste(fill(core.size, (255, 255, 240, 255), soft(core, 2 * cv.s)))
    return cv.result()


def smoke_puff(size, color, seed):
    cv = Canvas(size, size, 2)
    r = rng(seed)
    m = cv.new_mask()
    for _ in range(7):
        a = r.uniform(0, math.pi * 2)
        d = r.uniform(0, size * 0.18)
        rad = r.uniform(size * 0.16, size * 0.26)
        ellipse_mask(cv, size / 2 + math.cos(a) * d, size / 2 + math.sin(a) * d, rad, rad, m)
    m = soft(m, size * 0.04 * cv.s)
    cv.paste(radial(m.size, (size * 0.4 * cv.s, size * 0.38 * cv.s), size * 0.6 * cv.s,
                    [(0, rgba(shade(color, 1.4), 230)), (1, rgba(shade(color, 0.7), 220))], m))
    return cv.result()


def fireball(size, hot, mid, cool, seed):
    cv = Canvas(size, size, 2)
    r = rng(seed)
    m = cv.new_mask()
    c = size / 2
    for _ in range(10):
        a = r.uniform(0, math.pi * 2)
        d = r.uniform(size * 0.08, size * 0.22)
        rad = r.uniform(size * 0.14, size * 0.22)
        ellipse_mask(cv, c + math.cos(a) * d, c + math.sin(a) * d, rad, rad, m)
    ellipse_mask(cv, c, c, size * 0.28, size * 0.28, m)
    m = soft(m, size * 0.02 * cv.s)
    cv.paste(radial(m.size, (c * cv.s, c * cv.s), size * 0.5 * cv.s,
                    [(0, rgba(hot)), (0.35, rgba(mid)), (0.8, rgba(cool)), (1, rgba(shade(cool, 0.6)))], m))
    return cv.result()


def effect_skeleton(name):
    sk = Skeleton(name)
    sk.bone("root")
    return sk


def finish(sk, bones, slots, folder):
    sk.animation("animation", bones, slots)
    sk.skins["1"] = {k: dict(v) for k, v in sk.skins["default"].items()}
    sk.write(folder, "skeleton.json", "skeleton.atlas", (-100, -100, 200, 200))
    return sk


def fade(*pairs):
    """Colour keys from (time, alpha 0..1) pairs on a white tint."""
    return {"color": keys("color", *[(t, "ffffff%02x" % int(a * 255)) for t, a in pairs])}


def knife_flash(folder):
    sk = effect_skeleton("daoguang")
    sk.bone("arc", "root", 0, 10)
    sk.bone("spark", "root", 62, 62)
    sk.slot("arc", "arc", "arc", blade_arc())
    sk.slot("spark", "spark", "spark", spark_star(56, (150, 230, 255)))
    bones = {
        "arc": {"rotate": keys("rotate", (0, 45), (0.1, 0), (0.28, -20)),
                "scale": keys("scale", (0, 0.6, 0.6), (0.08, 1.05, 1.05), (0.28, 1.2, 1.2))},
        "spark": {"scale": keys("scale", (0, 0.2, 0.2), (0.08, 1.3, 1.3), (0.2, 0.4, 0.4), (0.28, 0.1, 0.1)),
                  "rotate": keys("rotate", (0, 0), (0.28, 90))},
    }
    slots = {"arc": fade((0, 0.3), (0.04, 1), (0.14, 1), (0.28, 0)), "spark": fade((0, 1), (0.2, 1), (0.28, 0))}
    return finish(sk, bones, slots, folder)


def gun_fire(folder):
    sk = effect_skeleton("kaiqiang")
    sk.bone("flash", "root", 0, 0, -30)
    sk.bone("ring", "root", -20, 10)
    sk.bone("smoke", "root", -30, 16)
    sk.bone("spark", "root", -46, 26)
    sk.slot("smoke", "smoke", "smoke", smoke_puff(70, (200, 200, 205), 3))
    sk.slot("ring", "ring", "ring", ring(90, (255, 230, 150), 6))
    sk.slot("flash", "flash", "flash", muzzle_flash(), -54, 0)
    sk.slot("spark", "spark", "spark", spark_star(48, (255, 200, 80)))
    bones = {
        "flash": {"scale": keys("scale", (0, 0.4, 0.5), (0.04, 1.15, 1.1), (0.12, 0.8, 0.7), (0.16, 0.5, 0.4))},
        "ring": {"scale": keys("scale", (0, 0.2, 0.2), (0.18, 1.3, 1.3))},
        "smoke": {"scale": keys("scale", (0, 0.4, 0.4), (0.35, 1.5, 1.5)),
                  "translate": keys("translate", (0, 0, 0), (0.35, -18, 22))},
        "spark": {"scale": keys("scale", (0, 0.3, 0.3), (0.05, 1.2, 1.2), (0.15, 0.2, 0.2))},
    }
    slots = {"flash": fade((0, 1), (0.1, 1), (0.16, 0)), "ring": fade((0, 0.9), (0.18, 0)),
             "smoke": fade((0, 0), (0.06, 0.8), (0.35, 0)), "spark": fade((0, 1), (0.15, 0))}
    return finish(sk, bones, slots, folder)


def explosion(folder, name, hot, mid, cool, ring_c, smoke_c, seed):
    sk = effect_skeleton(name)
    sk.bone("smoke", "root", 0, 0)
    sk.bone("ball", "root", 0, 0)
    sk.bone("ring", "root", 0, 0)
    sk.bone("flash", "root", 0, 0)
    r = rng(seed)
    sparks = []
    for i in range(6):
        a = math.radians(i * 60 + r.uniform(-20, 20))
        sk.bone(f"spark{i}", "root", 0, 0, math.degrees(a))
        sparks.append((f"spark{i}", a, r.uniform(70, 100)))
    sk.slot("smoke", "smoke", "smoke", smoke_puff(150, smoke_c, seed))
    sk.slot("ball", "ball", "ball", fireball(150, hot, mid, cool, seed + 1))
    sk.slot("ring", "ring", "ring", ring(200, ring_c, 10))
    spark_pic = spark_star(40, mid)
    sk.add_region("spark", spark_pic)
    for name_, _, _ in sparks:
        sk.slots.append({"name": name_, "bone": name_, "attachment": name_, "color": "ffffffff"})
        sk.skins["default"][name_] = {name_: sk._att("spark", name_, 0, 0, 0)}
    sk.slot("flash", "flash", "flash", glow_disc(150, (255, 255, 240), hot, 0.2))
    bones = {
        "flash": {"scale": keys("scale", (0, 0.3, 0.3), (0.08, 1.6, 1.6), (0.2, 1.8, 1.8))},
        "ball": {"scale": keys("scale", (0, 0.2, 0.2), (0.12, 1.15, 1.15), (0.5, 1.35, 1.35)),
                 "rotate": keys("rotate", (0, 0), (0.5, 25))},
        "ring": {"scale": keys("scale", (0, 0.2, 0.2), (0.3, 1.9, 1.9))},
        "smoke": {"scale": keys("scale", (0, 0.5, 0.5), (0.6, 1.7, 1.7)),
                  "translate": keys("translate", (0, 0, 0), (0.6, 0, 34))},
    }
    slots = {"flash": fade((0, 1), (0.1, 1), (0.2, 0)), "ball": fade((0, 1), (0.25, 1), (0.5, 0)),
             "ring": fade((0, 0.9), (0.3, 0)), "smoke": fade((0, 0), (0.15, 0.85), (0.6, 0))}
    for name_, a, dist in sparks:
        bones[name_] = {"translate": keys("translate", (0, 0, 0),
                                          (0.45, math.cos(a) * dist, math.sin(a) * dist)),
                        "scale": keys("scale", (0, 1.2, 1.2), (0.45, 0.3, 0.3))}
        slots[name_] = fade((0, 1), (0.3, 1), (0.45, 0))
    return finish(sk, bones, slots, folder)


# -- super-event scenery -----------------------------------------------------------------
def frost_overlay():
    """Made at the whole design screen's size, which the game stretches it to cover, so a tall phone
    shows it at about its own pixels rather than a third larger."""
    w, h = 480, 800
    k = w / 360  # the drawing's proportions were set out on a 360 x 600 board
    cv = Canvas(w, h, 1)
    S = cv.s
    edge = cv.new_mask()
    ImageDraw.Draw(edge).rectangle(cv.sc(0, 0, w, h), fill=255)
    hole = cv.new_mask()
    ImageDraw.Draw(hole).rounded_rectangle(cv.sc(40 * k, 50 * k, w - 40 * k, h - 50 * k), 80 * k * S, fill=255)
    vign = ImageChops.subtract(edge, soft(hole, 30 * k * S))
    cv.paste(fill(cv.size, (170, 220, 255, 50)))
    cv.paste(fill(cv.size, (225, 245, 255, 200), vign))
    r = rng(9)
    crystals = cv.new_layer()
    for _ in range(46):
        side = r.randrange(4)
        x = r.uniform(0, w) if side < 2 else (r.uniform(0, 40 * k) if side == 2 else r.uniform(w - 40 * k, w))
        y = r.uniform(0, h) if side >= 2 else (r.uniform(0, 50 * k) if side == 0 else r.uniform(h - 50 * k, h))
        size = r.uniform(8, 22) * k
        for n in range(3):
            a = math.radians(n * 60 + r.uniform(0, 60))
            dx, dy = math.cos(a) * size, math.sin(a) * size
            ImageDraw.Draw(crystals).line(cv.sc(x - dx, y - dy, x + dx, y + dy), fill=(255, 255, 255, 200),
                                          width=round(2 * k * S))
    cv.paste(crystals)
    return cv.result()


def double_badge():
    cv = Canvas(130, 84, 3)
    m = cv.new_mask()
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(4, 6, 126, 78), 30 * cv.s, fill=255)
    cv.paste(fill(m.size, (120, 60, 0, 255), soft(m, 0.5 * cv.s)))
    inner = cv.new_mask()
    ImageDraw.Draw(inner).rounded_rectangle(cv.sc(8, 10, 122, 74), 26 * cv.s, fill=255)
    cv.paste(linear(m.size, (0, 10 * cv.s), (0, 74 * cv.s), [(0, (255, 240, 120)), (0.5, (255, 190, 30)),
                                                               (1, (230, 120, 10))], inner))
    img = cv.result()
    t = text_image("x2", font(50), (255, 255, 255, 255), (150, 60, 0, 255), 4, (2, 3, (120, 40, 0, 160)))
    img.alpha_composite(t, ((img.width - t.width) // 2, (img.height - t.height) // 2))
    return img


def disco_ball():
    cv = Canvas(100, 150, 3)
    line = cv.new_layer()
    ImageDraw.Draw(line).line(cv.sc(50, 0, 50, 50), fill=(200, 200, 210, 255), width=int(2 * cv.s))
    cv.paste(line)
    ball = ellipse_mask(cv, 50, 98, 46, 46)
    cv.paste(fill(ball.size, (40, 40, 60, 255), ball))
    tiles = cv.new_layer()
    d = ImageDraw.Draw(tiles)
    r = rng(11)
    for j in range(-6, 7):
        lat = j * 13
        for i in range(-8, 9):
            lon = i * 12 + (j % 2) * 6
            x = 50 + math.sin(math.radians(lon)) * math.cos(math.radians(lat)) * 46
            y = 98 + math.sin(math.radians(lat)) * 46
            sz = max(1.0, 5.2 * math.cos(math.radians(lon)) * math.cos(math.radians(lat)))
            v = int(130 + 120 * r.random() * (1 - abs(lon) / 110))
            tint = r.choice([(v, v, v), (v, int(v * 0.8), 255), (255, v, int(v * 0.8))])
            d.rectangle(cv.sc(x - sz / 2, y - 2.4, x + sz / 2, y + 2.4), fill=rgba(tint))
    cv.paste(tiles, ball)
    cv.paste(radial(ball.size, (36 * cv.s, 80 * cv.s), 30 * cv.s,
                    [(0, (255, 255, 255, 200)), (1, (255, 255, 255, 0))], ball))
    cap = cv.new_mask()
    ImageDraw.Draw(cap).rectangle(cv.sc(44, 46, 56, 54), fill=255)
    cv.paste(fill(cap.size, (180, 180, 190, 255), cap))
    return cv.result()


def disco_light():
    size = 420
    cv = Canvas(size, size, 1)
    c = size / 2
    colours = [(255, 80, 160), (80, 200, 255), (255, 230, 80), (140, 255, 120), (200, 120, 255), (255, 150, 60)]
    layer = cv.new_layer()
    d = ImageDraw.Draw(layer)
    for i in range(12):
        a = math.radians(i * 30)
        a1, a2 = a - 0.09, a + 0.09
        col = colours[i % len(colours)]
        d.polygon(cv.pts([(c, c), (c + math.cos(a1) * c, c + math.sin(a1) * c),
                          (c + math.cos(a2) * c, c + math.sin(a2) * c)]), fill=rgba(col, 120))
    layer = soft(layer, 3 * cv.s)
    fade_m = radial(cv.size, (c * cv.s, c * cv.s), c * cv.s, [(0, (255, 255, 255)), (0.6, (200, 200, 200)), (1, (0, 0, 0))]).split()[0]
    cv.paste(layer, fade_m)
    return cv.result()


def light_dot():
    return glow_disc(64, (255, 255, 255), (255, 255, 255), 0.1)


def square_spark():
    cv = Canvas(40, 40, 3)
    m = polygon_mask(cv, [(20, 2), (38, 20), (20, 38), (2, 20)])
    cv.paste(fill(m.size, (255, 220, 90, 255), soft(m, 2 * cv.s)))
    core = polygon_mask(cv, [(20, 10), (30, 20), (20, 30), (10, 20)])
    cv.paste(fill(core.size, (255, 255, 230, 255), core))
    return cv.result()


def star5():
    cv = Canvas(48, 48, 3)
    m = polygon_mask(cv, star_points(24, 25, 22, 9, 5))
    cv.paste(fill(m.size, (255, 160, 30, 255), soft(m, 1.5 * cv.s)))
    inner = polygon_mask(cv, star_points(24, 25, 16, 6.5, 5))
    cv.paste(fill(inner.size, (255, 235, 120, 255), inner))
    return cv.result()


def bubble():
    cv = Canvas(40, 40, 3)
    m = ellipse_mask(cv, 20, 20, 17, 17)
    cv.paste(radial(m.size, (14 * cv.s, 14 * cv.s), 22 * cv.s,
                    [(0, (255, 255, 255, 255)), (0.5, (255, 230, 140, 220)), (1, (255, 170, 40, 200))], m))
    return cv.result()


def build(res):
    base = os.path.join(res, "specially_effect")
    made = []
    for name, draw in (("daoguang", knife_flash), ("kaiqiang", gun_fire),
                       ("baozha1", lambda f: explosion(f, "baozha1", (255, 250, 200), (255, 150, 30), (210, 50, 20),
                                                       (255, 210, 120), (90, 80, 75), 21)),
                       ("baozha2", lambda f: explosion(f, "baozha2", (240, 230, 255), (190, 110, 255), (90, 40, 180),
                                                       (200, 170, 255), (70, 60, 90), 33))):
        with grown(f"specially_effect/{name}/skeleton.atlas"):
            made.append(draw(os.path.join(base, name)))
    write_frames(os.path.join(base, "superEvent/superEffectSprite.plist"), [
        ("texiao_bingdong.png", frost_overlay()), ("double.png", double_badge()),
        ("disco_ball.png", disco_ball()), ("disco_light.png", disco_light())], 1024)
    save_png(light_dot(), os.path.join(base, "superEvent/bgsprite.png"))
    # soft coloured lights drifting over the whole screen
    write_particles(os.path.join(base, "superEvent/bgsprite.plist"), "bgsprite.png", {
        "maxParticles": 60, "duration": -1.0, "angle": 90.0, "angleVariance": 180.0,
        "speed": 30.0, "speedVariance": 20.0, "particleLifespan": 2.2, "particleLifespanVariance": 0.8,
        "startParticleSize": 18.0, "startParticleSizeVariance": 10.0,
        "finishParticleSize": 40.0, "finishParticleSizeVariance": 12.0,
        "sourcePositionVariancex": 230.0, "sourcePositionVariancey": 260.0,
        "startColor": (0.7, 0.6, 0.9, 0.7), "startColorVariance": (0.3, 0.4, 0.1, 0.2),
        "finishColor": (0.9, 0.5, 0.8, 0.0), "finishColorVariance": (0.1, 0.5, 0.2, 0.0),
    })
    dbl = os.path.join(base, "double_event")
    for name, draw in (("texiao_fang.png", square_spark), ("texiao_xin.png", star5), ("texiao_yuan.png", bubble)):
        with grown(f"specially_effect/double_event/{name}"):
            save_png(draw(), os.path.join(dbl, name))
    write_particles(os.path.join(dbl, "doubleevent.plist"), "texiao_fang.png", {
        "maxParticles": 24, "duration": 0.15, "angle": 90.0, "angleVariance": 180.0,
        "speed": 140.0, "speedVariance": 60.0, "particleLifespan": 0.7, "particleLifespanVariance": 0.2,
        "startParticleSize": 16.0, "startParticleSizeVariance": 6.0, "finishParticleSize": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0, "rotationEnd": 360.0,
        "sourcePositionVariancex": 20.0, "sourcePositionVariancey": 10.0,
        "startColor": (1, 1, 1, 1), "finishColor": (1, 1, 1, 0),
    })
    return made
