"""Fruit sprite sheets, juice drops, super-fruit stars and their particle files."""
import os

from . import fruits
from .draw import Canvas, ellipse_mask, fill, polygon_mask, radial, rgba, shade, soft, star_points
from .fruitkit import with_aura, with_glow
from .pack import save_png, write_frames
from .particles import write_particles

SUPER = [  # stem of the super kind, base fruit, glow colour
    ("huolongguo_super", fruits.DragonFruit, (255, 80, 200)),
    ("lizi_super", fruits.Pear, (255, 215, 60)),
    ("shiliu_super", fruits.Pomegranate, (255, 70, 90)),
    ("xiangjiao_super", fruits.Banana, (110, 210, 255)),
]

JUICE = {"blue": (70, 140, 255), "red": (235, 30, 50), "yellow": (255, 200, 30), "purple": (150, 50, 190),
         "green": (120, 200, 40), "white": (250, 245, 225)}

STARS = [("huolongguo_super_star.png", (255, 110, 220)), ("lizi_super_star.png", (255, 220, 80)),
         ("shiliu_super_star.png", (255, 90, 110)), ("xiangjiao_super_start.png", (140, 220, 255))]


def ordinary_frames(seed=1):
    named = []
    for i, cls in enumerate(fruits.ORDINARY + [fruits.Bomb]):
        for name, img in cls(seed + i).frames().items():
            named.append((name, img))
    return named


def super_frames(seed=100):
    named = []
    for i, (stem, base, glow) in enumerate(SUPER):
        art = base(seed + i)
        art.stem = stem
        for name, img in art.frames().items():
            img = with_glow(img, glow) if name == f"{stem}.png" else with_aura(img, glow)
            named.append((name, img))
    return named


def juice_drop(color):
    cv = Canvas(48, 48)
    m = ellipse_mask(cv, 24, 26, 17, 16)
    polygon_mask(cv, [(14, 18), (24, 2), (34, 18)], m)
    m = soft(m, 1.5 * cv.s).point(lambda v: 255 if v > 120 else 0)
    cv.paste(radial(m.size, cv.sc(20, 20)[0:2], 22 * cv.s,
                    [(0, rgba(shade(color, 1.35), 255)), (0.6, rgba(color, 240)), (1, rgba(shade(color, 0.7), 230))],
                    m))
    hl = ellipse_mask(cv, 18, 22, 5, 7)
    cv.paste(fill(hl.size, (255, 255, 255, 190), soft(hl, 1.2 * cv.s)))
    return cv.result()


def star_picture(color):
    cv = Canvas(48, 48)
    glow = ellipse_mask(cv, 24, 24, 14, 14)
    cv.paste(fill(glow.size, rgba(color, 170), soft(glow, 6 * cv.s)))
    st = polygon_mask(cv, star_points(24, 24, 22, 5, 4, rot=-90))
    cv.paste(fill(st.size, rgba(shade(color, 1.3)), soft(st, 0.6 * cv.s)))
    core = ellipse_mask(cv, 24, 24, 5, 5)
    cv.paste(fill(core.size, (255, 255, 255, 255), soft(core, 1.5 * cv.s)))
    return cv.result()


def build(res):
    write_frames(os.path.join(res, "fruit/scheme2/fruitscheme2.plist"), ordinary_frames(), 1024)
    write_frames(os.path.join(res, "fruit/scheme2/superfruit.plist"), super_frames(), 1024)
    for name, color in JUICE.items():
        save_png(juice_drop(color), os.path.join(res, f"fruit/plash/{name}.png"))
    for name, color in STARS:
        save_png(star_picture(color), os.path.join(res, f"fruit/super_star/{name}"))
    # juice: a short burst of drops falling under gravity; the game swaps the texture per fruit
    write_particles(os.path.join(res, "fruit/plash/fruitplash.plist"), "red.png", {
        "maxParticles": 36, "duration": 0.12, "angle": 90.0, "angleVariance": 180.0,
        "speed": 170.0, "speedVariance": 80.0, "gravityy": -520.0,
        "particleLifespan": 0.55, "particleLifespanVariance": 0.2,
        "startParticleSize": 22.0, "startParticleSizeVariance": 10.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "sourcePositionVariancex": 10.0, "sourcePositionVariancey": 10.0,
        "startColor": (1, 1, 1, 1), "finishColor": (1, 1, 1, 0),
        "blendFuncSource": 770, "blendFuncDestination": 771,
    })
    # stars trailing a super fruit: an endless, gentle sparkle
    write_particles(os.path.join(res, "fruit/super_star/superfruitstar.plist"), "lizi_super_star.png", {
        "maxParticles": 30, "duration": -1.0, "angle": 90.0, "angleVariance": 180.0,
        "speed": 28.0, "speedVariance": 14.0, "gravityy": -30.0,
        "particleLifespan": 0.7, "particleLifespanVariance": 0.25,
        "startParticleSize": 26.0, "startParticleSizeVariance": 10.0,
        "finishParticleSize": 6.0, "finishParticleSizeVariance": 3.0,
        "rotationStart": 0.0, "rotationStartVariance": 90.0, "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "sourcePositionVariancex": 22.0, "sourcePositionVariancey": 22.0,
        "startColor": (1, 1, 1, 1), "finishColor": (1, 1, 1, 0),
        "blendFuncSource": 770, "blendFuncDestination": 1,
    })
