"""The background, logo, status bars, life icons, tutorial overlays and the new-best badge."""
import math

from PIL import Image, ImageChops, ImageDraw

from .draw import (Canvas, bezier, density, ellipse_mask, fill, font, linear, outline_layer, polygon_mask, px, radial,
                   rgba, rng, soft, sphere_shading, star_points, text_image, thick_line)

GROUND = 75  # design points of ground below the warriors' feet


def background():
    w, h = 480, 800
    cv = Canvas(w, h, 1)
    S = cv.s
    cv.paste(linear(cv.size, (0, 0), (0, (h - GROUND) * S), [(0, (90, 160, 230)), (0.55, (150, 205, 240)),
                                                      (0.85, (255, 215, 170)), (1, (255, 190, 140))]))
    sun = ellipse_mask(cv, 360, 470, 60, 60)
    cv.paste(fill(cv.size, (255, 240, 190, 150), soft(ellipse_mask(cv, 360, 470, 90, 90), 30 * S)))
    cv.paste(fill(cv.size, (255, 246, 210, 255), soft(sun, 1.5 * S)))
    r = rng(2)
    for cx, cy, sc in ((90, 140, 1.0), (330, 210, 0.8), (200, 330, 0.6), (420, 90, 0.7)):
        cl = cv.new_mask()
        for _ in range(6):
            ellipse_mask(cv, cx + r.uniform(-50, 50) * sc, cy + r.uniform(-8, 8) * sc, r.uniform(24, 38) * sc,
                         r.uniform(16, 26) * sc, cl)
        cv.paste(fill(cv.size, (255, 255, 255, 215), soft(cl, 3 * S)))
        cv.paste(fill(cv.size, (210, 225, 245, 120), ImageChops.subtract(cl, _shift(cl, 0, -8 * S))))
    base = h - GROUND

    def ridge(y0, amp, col, seed, step=24):
        rr = rng(seed)
        pts = [(0, h)]
        x = 0
        while x <= w + step:
            pts.append((x, y0 - amp * (0.5 + 0.5 * math.sin(x / 70 + seed)) - rr.uniform(0, amp * 0.4)))
            x += step
        pts.append((w, h))
        m = cv.new_mask()
        ImageDraw.Draw(m).polygon(cv.pts(pts), fill=255)
        cv.paste(fill(cv.size, rgba(col), soft(m, S)))

    ridge(base - 150, 90, (150, 175, 215), 1)
    ridge(base - 90, 70, (120, 160, 190), 4)
    # the east: a pagoda on the left hills
    pag = cv.new_layer()
    d = ImageDraw.Draw(pag)
    px, py = 80, base - 120
    for k in range(4):
        wroof = 60 - k * 11
        yk = py - k * 26
        d.polygon(cv.pts([(px - wroof / 2 - 6, yk), (px + wroof / 2 + 6, yk), (px + wroof / 2 - 6, yk - 10),
                          (px - wroof / 2 + 6, yk - 10)]), fill=(70, 80, 120, 255))
        d.rectangle(cv.sc(px - wroof / 2 + 8, yk, px + wroof / 2 - 8, yk + 16), fill=(95, 100, 140, 255))
    d.line(cv.sc(px, py - 104, px, py - 126), fill=(70, 80, 120, 255), width=3 * S)
    d.rectangle(cv.sc(px - 26, py + 16, px + 26, base - 60), fill=(95, 100, 140, 255))
    cv.paste(pag)
    # the west: mesas and a cactus on the right
    mesa = cv.new_mask()
    ImageDraw.Draw(mesa).polygon(cv.pts([(300, base - 40), (318, base - 140), (392, base - 140), (410, base - 40)]),
                                 fill=255)
    ImageDraw.Draw(mesa).polygon(cv.pts([(400, base - 40), (412, base - 100), (470, base - 100), (480, base - 40)]),
                                 fill=255)
    cv.paste(fill(cv.size, (200, 120, 90, 255), soft(mesa, 0.8 * S)))
    cv.paste(fill(cv.size, (170, 95, 70, 255), ImageChops.multiply(mesa, _band(cv, base - 110, base - 40))))
    ridge(base - 30, 30, (110, 165, 95), 7, 16)
    cactus = cv.new_layer()
    cx = 440
    thick_line(cv, cactus, [(cx, base - 10), (cx, base - 80)], 14, (60, 140, 70, 255))
    thick_line(cv, cactus, [(cx - 18, base - 60), (cx - 18, base - 42), (cx, base - 40)], 9, (60, 140, 70, 255))
    thick_line(cv, cactus, [(cx + 16, base - 70), (cx + 16, base - 52), (cx, base - 50)], 9, (60, 140, 70, 255))
    cv.paste(cactus)
    blossom = cv.new_layer()
    thick_line(cv, blossom, bezier((0, base - 160), (40, base - 170), (60, base - 200), (100, base - 210)), 6,
               (90, 60, 50, 255))
    for _ in range(40):
        x, y = r.uniform(0, 110), base - r.uniform(160, 230)
        ImageDraw.Draw(blossom).ellipse(cv.sc(x - 5, y - 5, x + 5, y + 5), fill=(255, 180, 210, 230))
    cv.paste(blossom)
    # the ground band: a grass lip over packed earth
    g = cv.new_mask()
    ImageDraw.Draw(g).rectangle(cv.sc(0, base, w, h), fill=255)
    cv.paste(linear(cv.size, (0, base * S), (0, h * S), [(0, (170, 120, 70)), (1, (120, 80, 45))], g))
    stones = cv.new_layer()
    for _ in range(40):
        x, y = r.uniform(0, w), r.uniform(base + 16, h - 4)
        rr_ = r.uniform(2, 6)
        ImageDraw.Draw(stones).ellipse(cv.sc(x - rr_, y - rr_ * 0.6, x + rr_, y + rr_ * 0.6), fill=(95, 65, 40, 200))
    cv.paste(stones)
    grass = cv.new_layer()
    dg = ImageDraw.Draw(grass)
    dg.rectangle(cv.sc(0, base - 2, w, base + 8), fill=(90, 170, 70, 255))
    for x in range(0, w + 6, 6):
        hgt = r.uniform(6, 14)
        dg.polygon(cv.pts([(x - 4, base + 2), (x + 4, base + 2), (x + r.uniform(-3, 3), base - hgt)]),
                   fill=(110, 190, 80, 255))
    dg.line(cv.sc(0, base + 9, w, base + 9), fill=(70, 130, 55, 255), width=2 * S)
    cv.paste(grass)
    return cv.result()


def _shift(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(dx), int(dy)))
    return out


def _band(cv, y0, y1):
    m = cv.new_mask()
    for y in range(int(y0), int(y1), 14):
        ImageDraw.Draw(m).rectangle(cv.sc(0, y, cv.w, y + 4), fill=255)
    return m


def logo():
    f = font(64)
    title = text_image("MELONADE", f, (255, 255, 255, 255), (70, 20, 30, 255), 7, (4, 6, (40, 10, 20, 150)))
    fill_l = linear(title.size, (0, px(10)), (0, title.height - px(10)),
                    [(0, (255, 240, 120)), (0.5, (255, 150, 40)), (1, (230, 60, 60))])
    r, g, b, a = title.split()
    white = ImageChops.darker(r, ImageChops.darker(g, b)).point(lambda v: 255 if v > 200 else 0)
    inside = ImageChops.multiply(white, a)
    title = Image.alpha_composite(title, Image.merge("RGBA", (*fill_l.split()[:3], inside)))
    w = max(400, round(title.width / density()) + 20)
    out = Image.new("RGBA", (px(w), px(190)), (0, 0, 0, 0))
    # a watermelon slice with a bite and a katana behind the title
    cv = Canvas(w, 190, 3)
    sl = cv.new_mask()
    ImageDraw.Draw(sl).pieslice(cv.sc(w / 2 - 110, -70, w / 2 + 110, 150), 20, 160, fill=255)
    cv.paste(outline_layer(sl, 3 * cv.s, (40, 60, 30, 255)))
    cv.paste(fill(sl.size, (60, 150, 60, 255), sl))
    inner = cv.new_mask()
    ImageDraw.Draw(inner).pieslice(cv.sc(w / 2 - 96, -56, w / 2 + 96, 136), 22, 158, fill=255)
    cv.paste(fill(sl.size, (240, 250, 220, 255), inner))
    red = cv.new_mask()
    ImageDraw.Draw(red).pieslice(cv.sc(w / 2 - 88, -48, w / 2 + 88, 128), 24, 156, fill=255)
    cv.paste(radial(sl.size, (w / 2 * cv.s, 20 * cv.s), 120 * cv.s, [(0, (255, 110, 110)), (1, (220, 30, 45))], red))
    seeds = cv.new_layer()
    for i in range(7):
        a_ = math.radians(40 + i * 16.5)
        x, y = w / 2 + math.cos(a_) * 62, 40 + math.sin(a_) * 62
        ImageDraw.Draw(seeds).ellipse(cv.sc(x - 3, y - 5, x + 3, y + 5), fill=(30, 20, 20, 255))
    cv.paste(seeds, red)
    out.alpha_composite(cv.result(), (0, 0))
    out.alpha_composite(title, ((px(w) - title.width) // 2, px(10)))
    sub = text_image("SAMURAI  vs  COWBOY", font(22), (255, 255, 255, 255), (70, 20, 30, 255), 3)
    out.alpha_composite(sub, ((px(w) - sub.width) // 2, px(10) + title.height - px(6)))
    return out


def bar(fill_stops, glow=False):
    """A horizontal energy bar (it is turned upright in game); transparent margin for the frame."""
    w, h = 150, 26
    cv = Canvas(w, h, 3)
    m = cv.new_mask()
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(5, 5, w - 5, h - 5), 7 * cv.s, fill=255)
    cv.paste(linear(m.size, (0, 5 * cv.s), (0, (h - 5) * cv.s), fill_stops, m))
    shine = cv.new_mask()
    ImageDraw.Draw(shine).rounded_rectangle(cv.sc(8, 7, w - 8, 11), 2 * cv.s, fill=120)
    cv.paste(fill(m.size, (255, 255, 255, 255), soft(shine, cv.s)))
    if glow:
        stripes = cv.new_layer()
        for x in range(-20, w + 20, 16):
            ImageDraw.Draw(stripes).polygon(cv.pts([(x, 5), (x + 8, 5), (x - 2, h - 5), (x - 10, h - 5)]),
                                            fill=(255, 255, 255, 110))
        cv.paste(stripes, m)
    return cv.result()


def bar_frame():
    w, h = 150, 26
    cv = Canvas(w, h, 3)
    outer = cv.new_mask()
    ImageDraw.Draw(outer).rounded_rectangle(cv.sc(1, 1, w - 1, h - 1), 11 * cv.s, fill=255)
    inner = cv.new_mask()
    ImageDraw.Draw(inner).rounded_rectangle(cv.sc(5, 5, w - 5, h - 5), 7 * cv.s, fill=255)
    rim = ImageChops.subtract(outer, inner)
    cv.paste(fill(cv.size, (20, 15, 30, 150), inner))
    cv.paste(linear(cv.size, (0, 0), (0, h * cv.s), [(0, (255, 225, 130)), (0.5, (190, 130, 50)),
                                                    (1, (110, 70, 30))], rim))
    edge = ImageChops.subtract(outer, soft(outer, 0.4 * cv.s).point(lambda v: 255 if v > 250 else 0))
    cv.paste(fill(cv.size, (60, 35, 20, 255), edge))
    return cv.result()


def heart(full):
    cv = Canvas(40, 40, 3)
    pts = bezier((20, 36), (2, 24), (0, 8), (11, 5), n=20) + bezier((11, 5), (17, 3), (20, 9), (20, 11), n=8) + \
        bezier((20, 11), (20, 9), (23, 3), (29, 5), n=8) + bezier((29, 5), (40, 8), (38, 24), (20, 36), n=20)
    m = polygon_mask(cv, pts)
    if full:
        cv.paste(outline_layer(m, 2.2 * cv.s, (110, 10, 25, 255)))
        cv.paste(sphere_shading(cv, m, (255, 130, 130), (230, 30, 50), (130, 5, 20), hl=(0.32, 0.3)))
        hl = ellipse_mask(cv, 12, 12, 4, 3)
        cv.paste(fill(m.size, (255, 255, 255, 220), soft(hl, 0.8 * cv.s)))
    else:
        cv.paste(outline_layer(m, 2.2 * cv.s, (40, 40, 50, 220)))
        cv.paste(fill(m.size, (120, 120, 135, 200), m))
        crack = cv.new_layer()
        thick_line(cv, crack, [(20, 11), (17, 18), (23, 24), (19, 32)], 2.2, (40, 40, 50, 255))
        cv.paste(crack, m)
    return cv.result()


def new_best():
    """A star and a ribbon, flat enough to sit in the gap between the score and the best score."""
    cv = Canvas(230, 60, 3)
    st = polygon_mask(cv, star_points(28, 30, 26, 11.5, 5))
    cv.paste(outline_layer(st, 2.5 * cv.s, (140, 70, 0, 255)))
    cv.paste(sphere_shading(cv, st, (255, 250, 170), (255, 200, 40), (210, 120, 0)))
    rib = cv.new_mask()
    ImageDraw.Draw(rib).rounded_rectangle(cv.sc(50, 9, 226, 51), 12 * cv.s, fill=255)
    cv.paste(outline_layer(rib, 2.5 * cv.s, (120, 10, 30, 255)))
    cv.paste(linear(rib.size, (0, 9 * cv.s), (0, 51 * cv.s), [(0, (255, 90, 110)), (1, (200, 20, 50))], rib))
    img = cv.result()
    t = text_image("NEW BEST!", font(26), (255, 255, 255, 255), (120, 10, 30, 255), 2)
    img.alpha_composite(t, (px(138) - t.width // 2, px(30) - t.height // 2))
    return img


# The tutorial shows the hand from 0.8 to 1.25 times the 72 x 100 points it is drawn in; the picture
# is made at the largest, so the hand is never magnified beyond its set.
HAND_ZOOM = 1.25


def pointing_hand():
    """A white cartoon glove pointing up; the tip of the finger at the top middle."""
    cv = Canvas(72, 100, 3, zoom=HAND_ZOOM)
    m = cv.new_mask()
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(28, 4, 44, 60), 8 * cv.s, fill=255)
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(12, 44, 62, 92), 16 * cv.s, fill=255)
    for x in (44, 52):
        ImageDraw.Draw(m).rounded_rectangle(cv.sc(x - 2, 38, x + 12, 60), 7 * cv.s, fill=255)
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(4, 48, 20, 74), 8 * cv.s, fill=255)
    cv.paste(outline_layer(m, 2.6 * cv.s, (40, 40, 60, 255)))
    cv.paste(sphere_shading(cv, m, (255, 255, 255), (240, 240, 248), (180, 185, 205), hl=(0.35, 0.25)))
    lines = cv.new_layer()
    for x in (44, 54):
        thick_line(cv, lines, [(x, 48), (x, 58)], 1.4, (150, 150, 175, 255))
    ImageDraw.Draw(lines).rectangle(cv.sc(14, 86, 60, 94), fill=(80, 140, 255, 255))
    cv.paste(lines, m)
    return cv.result()


def touch_mark():
    cv = Canvas(90, 90, 3)
    for r_, a in ((40, 120), (28, 180), (16, 230)):
        m = ellipse_mask(cv, 45, 45, r_, r_)
        hole = ellipse_mask(cv, 45, 45, r_ - 4, r_ - 4)
        cv.paste(fill(m.size, (255, 250, 200, a), soft(ImageChops.subtract(m, hole), 0.8 * cv.s)))
    dot = ellipse_mask(cv, 45, 45, 8, 8)
    cv.paste(fill(dot.size, (255, 255, 255, 255), soft(dot, 1.5 * cv.s)))
    return cv.result()


def range_ring():
    """252 across, white so the game can colour it."""
    cv = Canvas(252, 252, 2)
    c = 126
    m = ellipse_mask(cv, c, c, 124, 124)
    hole = ellipse_mask(cv, c, c, 112, 112)
    ringm = ImageChops.subtract(m, hole)
    cv.paste(fill(m.size, (255, 255, 255, 120), soft(ringm, 3 * cv.s)))
    cv.paste(fill(m.size, (255, 255, 255, 255), ringm))
    dash = cv.new_layer()
    for i in range(24):
        a = math.radians(i * 15)
        ImageDraw.Draw(dash).line(cv.sc(c + math.cos(a) * 100, c + math.sin(a) * 100, c + math.cos(a) * 108,
                                        c + math.sin(a) * 108), fill=(255, 255, 255, 200), width=int(3 * cv.s))
    cv.paste(dash)
    return cv.result()


def dialog_frame():
    """Made at the size of the tallest dialog the game stretches it to (three lines and the margins)."""
    w, h = 464, 168
    cv = Canvas(w, h, 2)
    outer = cv.new_mask()
    ImageDraw.Draw(outer).rounded_rectangle(cv.sc(2, 2, w - 2, h - 2), 20 * cv.s, fill=255)
    inner = cv.new_mask()
    ImageDraw.Draw(inner).rounded_rectangle(cv.sc(8, 8, w - 8, h - 8), 15 * cv.s, fill=255)
    cv.paste(fill(cv.size, (90, 50, 25, 240), outer))
    cv.paste(linear(cv.size, (0, 8 * cv.s), (0, (h - 8) * cv.s), [(0, (255, 248, 225)), (1, (245, 220, 170))], inner))
    dots = cv.new_layer()
    for x in (18, w - 18):
        for y in (18, h - 18):
            ImageDraw.Draw(dots).ellipse(cv.sc(x - 3, y - 3, x + 3, y + 3), fill=(200, 150, 80, 255))
    cv.paste(dots)
    return cv.result()
