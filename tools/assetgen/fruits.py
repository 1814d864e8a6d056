"""The fifteen fruit, each drawn from shaded shapes with its own skin, extras and flesh."""
import math
import random

from PIL import Image, ImageChops, ImageDraw

from .draw import (bezier, dilate, draw_leaf, ellipse_mask, erode, fill, highlight, linear, outline_layer,
                   polygon_mask, radial, rgba, shade, soft, sphere_shading, star_points, thick_line)
from .fruitkit import Fruit, ellipse_ring_points


def shiny(cv, mask, light, base, dark, hl=(0.36, 0.3), gloss=170):
    cv.paste(sphere_shading(cv, mask, light, base, dark, hl=hl))
    cv.paste(highlight(cv, mask, fx=hl[0] - 0.02, fy=hl[1] - 0.04, alpha=gloss))


def stalk(cv, pts, width=4.0, color=(110, 70, 35)):
    layer = cv.new_layer()
    thick_line(cv, layer, pts, width + 2.4, rgba(shade(color, 0.45)))
    thick_line(cv, layer, pts, width, rgba(color))
    thick_line(cv, layer, [(x - width * 0.2, y) for x, y in pts[:-1]], width * 0.35, rgba(shade(color, 1.4)))
    cv.paste(layer)


class Watermelon(Fruit):
    stem = "xigua"
    size = (128, 108)
    outline = (20, 50, 20)
    rind, rind_w = (40, 110, 40), 3.0
    rind2, rind2_w = (225, 240, 200), 6.0
    flesh_in, flesh_out = (255, 90, 90), (225, 30, 45)

    def silhouette(self, cv):
        return ellipse_mask(cv, 64, 54, 59, 49)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (150, 215, 90), (60, 150, 50), (20, 75, 25), gloss=120)
        stripes = cv.new_layer()
        d = ImageDraw.Draw(stripes)
        for i in range(-4, 5):
            pts = []
            for j in range(13):
                t = j / 12
                y = 4 + t * 100
                bend = math.sin(t * math.pi) * i * 10
                wob = math.sin(t * 23 + i * 2) * 2.2
                pts.append((64 + i * 11 + bend + wob, y))
            d.line(cv.pts(pts), fill=(25, 85, 30, 230), width=int(5.5 * cv.s), joint="curve")
        cv.paste(stripes, mask)
        cv.paste(highlight(cv, mask, fx=0.3, fy=0.24, rx=0.2, ry=0.1, alpha=120))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        bw = box[2] - box[0]
        for x, y in ellipse_ring_points(box, 16, r, 0.35):
            ang = math.degrees(math.atan2(y - (box[1] + box[3]) / 2, x - (box[0] + box[2]) / 2))
            self.dot(cv, x, y, bw * 0.028, bw * 0.016, (30, 20, 20, 255), -ang)


class Pineapple(Fruit):
    stem = "boluo"
    size = (96, 148)
    outline = (90, 50, 10)
    rind, rind_w = (200, 140, 40), 4.0
    flesh_in, flesh_out = (255, 245, 170), (250, 215, 80)

    def silhouette(self, cv):
        return ellipse_mask(cv, 48, 100, 38, 44)

    def paint_back(self, cv, mask):
        crown = cv.new_mask()
        leaves = [(-40, 46, 12), (-18, 52, 12), (0, 58, 13), (18, 52, 12), (40, 46, 12), (-62, 34, 10), (62, 34, 10)]
        layer = cv.new_layer()
        for ang, length, width in leaves:
            a = math.radians(ang - 90)
            bx, by = 48 + math.sin(math.radians(ang)) * 6, 62
            tip = (bx + math.cos(a) * length, by + math.sin(a) * length)
            nx, ny = -math.sin(a), math.cos(a)
            pts = [(bx + nx * width / 2, by + ny * width / 2), tip, (bx - nx * width / 2, by - ny * width / 2)]
            polygon_mask(cv, pts, crown)
            ImageDraw.Draw(layer).line(cv.pts([(bx, by), tip]), fill=(140, 200, 80, 255), width=int(1.5 * cv.s))
        cv.paste(outline_layer(crown, 2.2 * cv.s, rgba((25, 70, 25))))
        cv.paste(sphere_shading(cv, crown, (150, 215, 95), (60, 150, 55), (25, 85, 30), hl=(0.4, 0.2)))
        cv.paste(layer, crown)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 225, 110), (230, 160, 40), (150, 80, 15), gloss=110)
        grid = cv.new_layer()
        d = ImageDraw.Draw(grid)
        for i in range(-8, 9):
            d.line(cv.pts([(10 + i * 12, 56), (10 + i * 12 + 90, 146)]), fill=(130, 75, 15, 200), width=int(2 * cv.s))
            d.line(cv.pts([(86 - i * 12, 56), (86 - i * 12 - 90, 146)]), fill=(130, 75, 15, 200), width=int(2 * cv.s))
        for i in range(-8, 9):
            for j in range(0, 10):
                x = 48 + (i + (j % 2) * 0.5) * 12
                y = 56 + j * 12 + 6
                d.ellipse(cv.sc(x - 1.6, y - 1.6, x + 1.6, y + 1.6), fill=(255, 240, 150, 220))
        cv.paste(grid, mask)
        cv.paste(highlight(cv, mask, alpha=110))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        layer = self._layer
        d = ImageDraw.Draw(layer)
        for i in range(16):
            a = i * math.pi / 8
            d.line((cx, cy, cx + math.cos(a) * bw * 0.45, cy + math.sin(a) * bh * 0.45),
                   fill=(245, 200, 70, 160), width=int(cv.s * 1.2))
        d.ellipse((cx - bw * 0.14, cy - bh * 0.14, cx + bw * 0.14, cy + bh * 0.14), fill=(240, 215, 120, 255))
        for x, y in ellipse_ring_points(box, 14, r, 0.08):
            if math.hypot((x - cx) / bw, (y - cy) / bh) > 0.38:
                self.dot(cv, x, y, bw * 0.02, bw * 0.02, (160, 100, 20, 200))


class Strawberry(Fruit):
    stem = "caomei"
    size = (92, 104)
    outline = (90, 10, 20)
    rind, rind_w = (215, 30, 45), 5.0
    flesh_in, flesh_out = (255, 230, 225), (240, 80, 90)

    def silhouette(self, cv):
        pts = (bezier((46, 100), (10, 80), (2, 40), (14, 24)) + bezier((14, 24), (26, 12), (66, 12), (78, 24))
               + bezier((78, 24), (90, 40), (82, 80), (46, 100)))
        return polygon_mask(cv, pts)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 120, 110), (225, 30, 45), (120, 5, 20), hl=(0.35, 0.3))
        seeds = cv.new_layer()
        for j in range(7):
            for i in range(-4, 5):
                x = 46 + (i + (j % 2) * 0.5) * 10
                y = 26 + j * 10.5
                _seed = [(x, y - 2.6), (x + 1.6, y + 1.4), (x - 1.6, y + 1.4)]
                ImageDraw.Draw(seeds).polygon(cv.pts(_seed), fill=(255, 225, 90, 255))
                ImageDraw.Draw(seeds).ellipse(cv.sc(x - 2.6, y - 3, x + 2.6, y + 2.6), outline=(150, 10, 25, 120),
                                              width=int(cv.s * 0.8))
        cv.paste(seeds, erode(mask, 3 * cv.s))
        cv.paste(highlight(cv, mask, fx=0.32, fy=0.28, alpha=150))

    def paint_front(self, cv, mask):
        cal = polygon_mask(cv, star_points(46, 20, 24, 8, 6, rot=-60))
        ellipse_mask(cv, 46, 18, 11, 7, cal)
        cv.paste(outline_layer(cal, 2 * cv.s, rgba((25, 70, 25))))
        cv.paste(sphere_shading(cv, cal, (150, 220, 90), (60, 160, 50), (25, 90, 30)))
        stalk(cv, [(46, 16), (48, 8), (52, 2)], 3.6, (80, 140, 50))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        self.dot(cv, cx, cy, bw * 0.18, bh * 0.28, (255, 250, 245, 200))
        for i in range(12):
            a = i * math.pi / 6
            self.dot(cv, cx + math.cos(a) * bw * 0.38, cy + math.sin(a) * bh * 0.38, bw * 0.02, bw * 0.02,
                     (255, 230, 120, 230))


class DragonFruit(Fruit):
    stem = "huolongguo"
    size = (104, 116)
    outline = (100, 10, 60)
    rind, rind_w = (225, 40, 130), 4.5
    flesh_in, flesh_out = (255, 255, 255), (240, 236, 240)

    def silhouette(self, cv):
        return ellipse_mask(cv, 52, 62, 40, 48)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 140, 200), (230, 40, 130), (120, 10, 70), gloss=140)

    def paint_front(self, cv, mask):
        flaps = [(20, 40, -150), (84, 40, -30), (14, 76, 170), (90, 76, 10), (36, 100, 130), (68, 100, 50),
                 (52, 18, -90), (30, 58, -160), (74, 58, -20), (52, 80, 90), (40, 30, -120), (64, 30, -60)]
        for x, y, ang in flaps:
            m = polygon_mask(cv, [(x - 9, y + 4), (x + 9, y + 4),
                                  (x + math.cos(math.radians(ang)) * 18, y + math.sin(math.radians(ang)) * 18)])
            m = ImageChops.multiply(m, dilate(mask, 10 * cv.s))
            cv.paste(outline_layer(m, 1.6 * cv.s, rgba((70, 90, 30))))
            cv.paste(linear(m.size, cv.sc(x, y)[0:2], cv.sc(x + math.cos(math.radians(ang)) * 18,
                                                              y + math.sin(math.radians(ang)) * 18),
                            [(0, (235, 60, 140)), (0.55, (190, 200, 60)), (1, (120, 190, 60))], m))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        bw = box[2] - box[0]
        for x, y in ellipse_ring_points(box, 90, r, 0.1):
            self.dot(cv, x, y, bw * 0.012, bw * 0.012, (20, 20, 20, 255))


class Banana(Fruit):
    stem = "xiangjiao"
    size = (120, 88)
    outline = (110, 80, 10)
    rind, rind_w = (245, 210, 40), 3.5
    flesh_in, flesh_out = (255, 252, 225), (250, 235, 170)
    face_ratio = 0.28

    def piece_mask(self, cv, mask):
        return ellipse_mask(cv, 60, 46, 40, 30)

    def silhouette(self, cv):
        outer = bezier((10, 28), (30, 88), (92, 90), (114, 40), n=40)
        inner = bezier((106, 36), (86, 66), (36, 62), (16, 22), n=40)
        return polygon_mask(cv, outer + inner)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 250, 150), (250, 215, 40), (190, 130, 10), hl=(0.4, 0.55), gloss=150)
        ridge = cv.new_layer()
        thick_line(cv, ridge, bezier((14, 28), (36, 74), (88, 76), (110, 40), n=30), 1.6, (200, 150, 20, 160))
        cv.paste(ridge, mask)

    def paint_front(self, cv, mask):
        tip = ellipse_mask(cv, 12, 26, 5, 5)
        cv.paste(fill(tip.size, rgba((80, 55, 20)), tip))
        stalk(cv, [(110, 40), (114, 28), (112, 16)], 6, (140, 120, 40))
        cap = ellipse_mask(cv, 112, 14, 4, 3)
        cv.paste(fill(cap.size, rgba((70, 50, 20)), cap))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        self.dot(cv, cx, cy, bw * 0.12, bh * 0.12, (235, 215, 150, 200))
        for i in range(3):
            a = i * 2 * math.pi / 3
            self.dot(cv, cx + math.cos(a) * bw * 0.05, cy + math.sin(a) * bh * 0.05, bw * 0.02, bw * 0.02,
                     (120, 90, 50, 220))


class Orange(Fruit):
    stem = "chengzi"
    size = (100, 104)
    outline = (140, 60, 0)
    rind, rind_w = (250, 140, 20), 3.0
    rind2, rind2_w = (255, 240, 210), 3.0
    flesh_in, flesh_out = (255, 200, 90), (250, 140, 30)

    def silhouette(self, cv):
        return ellipse_mask(cv, 50, 56, 44, 43)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 210, 110), (250, 140, 20), (180, 70, 0))
        dots = cv.new_layer()
        rr = random.Random(self.seed)
        for _ in range(220):
            x, y = rr.uniform(6, 94), rr.uniform(12, 100)
            ImageDraw.Draw(dots).ellipse(cv.sc(x - 0.8, y - 0.8, x + 0.8, y + 0.8), fill=(190, 90, 10, 110))
        cv.paste(dots, mask)

    def paint_front(self, cv, mask):
        draw_leaf(cv, 52, 14, 26, 12, -25)
        stalk(cv, [(50, 16), (50, 10)], 4, (90, 110, 40))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        d = ImageDraw.Draw(self._layer)
        for i in range(10):
            a = i * math.pi / 5
            d.line((cx, cy, cx + math.cos(a) * bw, cy + math.sin(a) * bh), fill=(255, 235, 200, 230),
                   width=int(cv.s * 1.4))
        for i in range(10):
            a = (i + 0.5) * math.pi / 5
            self.dot(cv, cx + math.cos(a) * bw * 0.25, cy + math.sin(a) * bh * 0.25, bw * 0.06, bh * 0.03,
                     (255, 215, 130, 160), -math.degrees(a))
        self.dot(cv, cx, cy, bw * 0.05, bh * 0.05, (255, 240, 215, 255))


class Pear(Fruit):
    stem = "lizi"
    size = (96, 116)
    outline = (90, 100, 20)
    rind, rind_w = (200, 210, 70), 3.5
    flesh_in, flesh_out = (255, 255, 235), (245, 240, 200)

    def silhouette(self, cv):
        m = ellipse_mask(cv, 48, 80, 38, 32)
        ellipse_mask(cv, 48, 44, 23, 27, m)
        polygon_mask(cv, [(25, 46), (71, 46), (86, 80), (10, 80)], m)
        return soft(m, 2 * cv.s).point(lambda v: 255 if v > 128 else 0)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (250, 250, 160), (215, 215, 70), (140, 140, 20), hl=(0.38, 0.4))
        blush = radial(mask.size, cv.sc(66, 86), 26 * cv.s, [(0, (240, 150, 60, 110)), (1, (240, 150, 60, 0))], mask)
        cv.paste(blush)
        dots = cv.new_layer()
        rr = random.Random(self.seed)
        for _ in range(70):
            x, y = rr.uniform(10, 86), rr.uniform(20, 112)
            ImageDraw.Draw(dots).ellipse(cv.sc(x - 0.7, y - 0.7, x + 0.7, y + 0.7), fill=(120, 110, 30, 150))
        cv.paste(dots, mask)

    def paint_front(self, cv, mask):
        stalk(cv, [(48, 20), (50, 10), (56, 3)], 3.6)
        draw_leaf(cv, 51, 12, 24, 11, -10)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2 + (box[3] - box[1]) * 0.1
        bw, bh = box[2] - box[0], box[3] - box[1]
        self.dot(cv, cx, cy, bw * 0.16, bh * 0.14, (240, 225, 170, 255))
        for sx in (-1, 1):
            self.dot(cv, cx + sx * bw * 0.05, cy, bw * 0.035, bh * 0.06, (110, 60, 20, 255), sx * 15)


class Mango(Fruit):
    stem = "mangguo"
    size = (112, 100)
    outline = (130, 50, 10)
    rind, rind_w = (230, 120, 30), 3.0
    flesh_in, flesh_out = (255, 215, 60), (250, 160, 20)

    def silhouette(self, cv):
        tmp = Image.new("L", cv.size, 0)
        ImageDraw.Draw(tmp).ellipse(cv.sc(8, 16, 104, 90), fill=255)
        return tmp.rotate(-18, resample=Image.BICUBIC, center=cv.sc(56, 53)[0:2])

    def paint_body(self, cv, mask):
        cv.paste(linear(mask.size, cv.sc(15, 90)[0:2], cv.sc(100, 15)[0:2],
                        [(0, (120, 190, 50)), (0.45, (250, 175, 30)), (1, (240, 60, 40))], mask))
        x0, y0, x1, y1 = mask.getbbox()
        shadow = ImageChops.subtract(mask, _shifted(mask, -(x1 - x0) * 0.12, -(y1 - y0) * 0.12))
        cv.paste(fill(mask.size, (90, 30, 0, 120), soft(shadow, (x1 - x0) * 0.05)), mask)
        cv.paste(highlight(cv, mask, fx=0.4, fy=0.3, alpha=170))

    def paint_front(self, cv, mask):
        stalk(cv, [(90, 22), (96, 14)], 3.6)
        draw_leaf(cv, 95, 15, 26, 11, -70)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        self.dot(cv, cx, cy, bw * 0.25, bh * 0.22, (255, 240, 190, 230), -18)
        d = ImageDraw.Draw(self._layer)
        for i in range(-3, 4):
            d.line((cx + i * bw * 0.1 - bw * 0.3, box[1], cx + i * bw * 0.1 + bw * 0.3, box[3]),
                   fill=(255, 190, 40, 90), width=int(cv.s))


def _shifted(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(dx), int(dy)))
    return out


class Kiwi(Fruit):
    stem = "mihoutao"
    size = (104, 92)
    outline = (60, 35, 10)
    rind, rind_w = (120, 80, 35), 3.0
    flesh_in, flesh_out = (215, 235, 140), (110, 180, 40)

    def silhouette(self, cv):
        return ellipse_mask(cv, 52, 47, 46, 39)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (200, 160, 100), (150, 105, 50), (80, 50, 20), gloss=70)
        fuzz = cv.new_layer()
        rr = random.Random(self.seed)
        d = ImageDraw.Draw(fuzz)
        for _ in range(500):
            x, y = rr.uniform(4, 100), rr.uniform(6, 88)
            a = rr.uniform(0, math.pi * 2)
            c = (90, 55, 20, 140) if rr.random() < 0.6 else (215, 180, 120, 120)
            d.line(cv.sc(x, y, x + math.cos(a) * 2.2, y + math.sin(a) * 2.2), fill=c, width=int(cv.s * 0.7))
        cv.paste(fuzz, mask)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        d = ImageDraw.Draw(self._layer)
        for i in range(40):
            a = i * math.pi / 20
            d.line((cx, cy, cx + math.cos(a) * bw * 0.42, cy + math.sin(a) * bh * 0.42), fill=(235, 250, 190, 110),
                   width=int(cv.s * 0.8))
        self.dot(cv, cx, cy, bw * 0.17, bh * 0.15, (250, 250, 225, 255))
        for i in range(28):
            a = i * math.pi / 14 + r.uniform(-0.05, 0.05)
            rr = 0.23 + r.uniform(-0.02, 0.02)
            self.dot(cv, cx + math.cos(a) * bw * rr, cy + math.sin(a) * bh * rr, bw * 0.014, bw * 0.022,
                     (25, 20, 10, 255), -math.degrees(a) + 90)


class Apple(Fruit):
    stem = "pingguo"
    size = (100, 106)
    outline = (100, 10, 15)
    rind, rind_w = (200, 25, 35), 3.0
    flesh_in, flesh_out = (255, 252, 220), (250, 235, 170)
    skin = ((255, 110, 100), (215, 25, 35), (110, 5, 15))
    streak = (250, 200, 80)

    def silhouette(self, cv):
        m = ellipse_mask(cv, 33, 60, 29, 38)
        ellipse_mask(cv, 67, 60, 29, 38, m)
        ellipse_mask(cv, 50, 68, 38, 34, m)
        cut = ellipse_mask(cv, 50, 20, 9, 9)
        return ImageChops.subtract(soft(m, 1.5 * cv.s).point(lambda v: 255 if v > 128 else 0), cut)

    def paint_body(self, cv, mask):
        shiny(cv, mask, *self.skin, hl=(0.33, 0.32))
        streaks = cv.new_layer()
        d = ImageDraw.Draw(streaks)
        for i in range(7):
            x = 18 + i * 11
            d.line(cv.pts(bezier((50, 22), (x, 50), (x, 90), n=12)), fill=rgba(self.streak, 60), width=int(cv.s * 2))
        cv.paste(streaks, mask)

    def paint_front(self, cv, mask):
        stalk(cv, [(50, 28), (50, 16), (54, 5)], 4)
        draw_leaf(cv, 52, 14, 28, 13, -20)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        star = Image.new("RGBA", self._layer.size, (0, 0, 0, 0))
        ImageDraw.Draw(star).polygon(star_points(cx, cy, bw * 0.2, bw * 0.08, 5), fill=(235, 215, 150, 255))
        self._layer.alpha_composite(star)
        for i in range(5):
            a = math.radians(-90 + i * 72)
            self.dot(cv, cx + math.cos(a) * bw * 0.1, cy + math.sin(a) * bh * 0.1, bw * 0.022, bw * 0.04,
                     (100, 50, 20, 255), -math.degrees(a) + 90)


class GreenApple(Apple):
    stem = "qingpingg"
    outline = (40, 90, 10)
    rind = (120, 190, 40)
    skin = ((220, 250, 140), (130, 200, 50), (50, 110, 15))
    streak = (240, 250, 160)


class Grape(Fruit):
    stem = "putao"
    size = (96, 116)
    outline = (45, 10, 60)
    rind, rind_w = (110, 30, 130), 3.0
    flesh_in, flesh_out = (225, 245, 190), (180, 210, 140)
    berries = [(30, 34), (50, 30), (70, 34), (20, 54), (40, 52), (60, 52), (80, 54), (30, 72), (50, 72), (70, 72),
               (40, 90), (60, 90), (50, 106)]
    br = 12.5

    def silhouette(self, cv):
        m = cv.new_mask()
        for x, y in self.berries:
            ellipse_mask(cv, x, y, self.br, self.br, m)
        return m

    def paint_body(self, cv, mask):
        for x, y in sorted(self.berries, key=lambda p: -p[1]):
            b = ellipse_mask(cv, x, y, self.br, self.br)
            cv.paste(outline_layer(b, 1.4 * cv.s, rgba(self.outline)))
            cv.paste(sphere_shading(cv, b, (200, 130, 220), (125, 40, 150), (55, 10, 75), hl=(0.32, 0.3)))
            cv.paste(highlight(cv, b, fx=0.33, fy=0.28, rx=0.2, ry=0.13, alpha=190))

    def paint_front(self, cv, mask):
        stalk(cv, [(50, 24), (50, 10), (46, 2)], 3.6, (100, 110, 40))
        draw_leaf(cv, 52, 10, 30, 16, -15)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        bw, bh = box[2] - box[0], box[3] - box[1]
        for x, y in ellipse_ring_points(box, 9, r, 0.3):
            self.dot(cv, x, y, bw * 0.07, bh * 0.07, (150, 190, 110, 120))
            self.dot(cv, x, y, bw * 0.015, bh * 0.025, (140, 100, 40, 220))


class Coconut(Fruit):
    stem = "yezi"
    size = (104, 104)
    outline = (45, 25, 10)
    rind, rind_w = (110, 70, 35), 6.0
    rind2, rind2_w = (255, 255, 250), 9.0
    flesh_in, flesh_out = (235, 245, 250), (205, 225, 235)

    def silhouette(self, cv):
        return ellipse_mask(cv, 52, 53, 46, 46)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (190, 130, 80), (130, 80, 40), (60, 35, 15), gloss=80)
        fib = cv.new_layer()
        rr = random.Random(self.seed)
        d = ImageDraw.Draw(fib)
        for _ in range(260):
            x, y = rr.uniform(4, 100), rr.uniform(4, 100)
            a = math.atan2(y - 53, x - 52) + math.pi / 2 + rr.uniform(-0.4, 0.4)
            ln = rr.uniform(3, 7)
            c = (70, 40, 15, 150) if rr.random() < 0.6 else (200, 150, 100, 110)
            d.line(cv.sc(x, y, x + math.cos(a) * ln, y + math.sin(a) * ln), fill=c, width=int(cv.s * 0.9))
        cv.paste(fib, mask)
        eyes = cv.new_layer()
        for x, y in ((44, 30), (60, 30), (52, 42)):
            ImageDraw.Draw(eyes).ellipse(cv.sc(x - 4, y - 3.5, x + 4, y + 3.5), fill=(40, 20, 10, 255))
            ImageDraw.Draw(eyes).ellipse(cv.sc(x - 2, y - 2.5, x + 1, y), fill=(110, 70, 40, 255))
        cv.paste(eyes, mask)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        self.dot(cv, cx, cy, bw * 0.36, bh * 0.36, (200, 225, 240, 200))
        self.dot(cv, cx - bw * 0.1, cy - bh * 0.12, bw * 0.1, bh * 0.06, (255, 255, 255, 160), -30)


class Pomegranate(Fruit):
    stem = "shiliu"
    size = (104, 112)
    outline = (95, 10, 20)
    rind, rind_w = (200, 40, 40), 4.0
    flesh_in, flesh_out = (255, 240, 210), (250, 220, 180)

    def silhouette(self, cv):
        m = ellipse_mask(cv, 52, 64, 45, 44)
        polygon_mask(cv, [(40, 26), (64, 26), (60, 14), (44, 14)], m)
        return m

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 130, 110), (205, 35, 45), (110, 10, 25), hl=(0.35, 0.36))
        blush = radial(mask.size, cv.sc(30, 80), 30 * cv.s, [(0, (255, 200, 110, 90)), (1, (255, 200, 110, 0))], mask)
        cv.paste(blush)

    def paint_front(self, cv, mask):
        crown = polygon_mask(cv, star_points(52, 12, 13, 5, 6, rot=-90))
        crown = ImageChops.subtract(crown, polygon_mask(cv, [(0, 12), (104, 12), (104, 40), (0, 40)]))
        cv.paste(outline_layer(crown, 1.8 * cv.s, rgba(self.outline)))
        cv.paste(fill(crown.size, rgba((175, 35, 40)), crown))

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        bw, bh = box[2] - box[0], box[3] - box[1]
        d = ImageDraw.Draw(self._layer)
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        for i in range(5):
            a = i * 2 * math.pi / 5
            d.line((cx, cy, cx + math.cos(a) * bw, cy + math.sin(a) * bh), fill=(255, 245, 225, 255), width=int(cv.s * 2))
        for x, y in ellipse_ring_points(box, 70, r, 0.06):
            rr = bw * r.uniform(0.028, 0.038)
            self.dot(cv, x, y, rr, rr * 1.1, (200, 20, 50, 255))
            self.dot(cv, x - rr * 0.3, y - rr * 0.35, rr * 0.35, rr * 0.3, (255, 150, 160, 220))


class Peach(Fruit):
    stem = "taozi"
    size = (100, 104)
    outline = (150, 50, 40)
    rind, rind_w = (250, 150, 110), 3.0
    flesh_in, flesh_out = (255, 210, 120), (250, 180, 80)

    def silhouette(self, cv):
        m = ellipse_mask(cv, 50, 58, 44, 42)
        polygon_mask(cv, bezier((30, 30), (46, 6), (58, 12), (66, 24)) + [(50, 40)], m)
        return soft(m, 1.5 * cv.s).point(lambda v: 255 if v > 128 else 0)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (255, 225, 180), (250, 160, 110), (200, 70, 70), hl=(0.4, 0.35), gloss=120)
        blush = radial(mask.size, cv.sc(66, 72), 40 * cv.s, [(0, (235, 60, 80, 170)), (1, (235, 60, 80, 0))], mask)
        cv.paste(blush)
        crease = cv.new_layer()
        thick_line(cv, crease, bezier((58, 20), (38, 50), (44, 80), (52, 98)), 1.6, (200, 80, 80, 170))
        cv.paste(crease, mask)

    def paint_front(self, cv, mask):
        stalk(cv, [(56, 20), (58, 12)], 3.6)
        draw_leaf(cv, 58, 13, 28, 13, -35)

    def pattern(self, cv, inner, r):
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        bw, bh = box[2] - box[0], box[3] - box[1]
        self.dot(cv, cx, cy, bw * 0.26, bh * 0.26, (235, 110, 60, 150))
        self.dot(cv, cx, cy, bw * 0.17, bh * 0.2, (150, 70, 40, 255))
        d = ImageDraw.Draw(self._layer)
        for i in range(5):
            y = cy - bh * 0.14 + i * bh * 0.07
            d.line((cx - bw * 0.1, y, cx + bw * 0.1, y + bh * 0.02), fill=(100, 45, 25, 220), width=int(cv.s))


class Bomb(Fruit):
    stem = "zhadan"
    size = (108, 112)
    outline = (10, 10, 15)

    def silhouette(self, cv):
        return ellipse_mask(cv, 50, 64, 44, 44)

    def paint_body(self, cv, mask):
        shiny(cv, mask, (110, 115, 135), (40, 42, 52), (8, 8, 12), hl=(0.34, 0.3), gloss=150)
        skull = cv.new_layer()
        d = ImageDraw.Draw(skull)
        d.ellipse(cv.sc(40, 56, 60, 74), fill=(235, 235, 235, 235))
        d.rectangle(cv.sc(44, 70, 56, 78), fill=(235, 235, 235, 235))
        d.ellipse(cv.sc(43, 62, 49, 68), fill=(30, 30, 35, 255))
        d.ellipse(cv.sc(51, 62, 57, 68), fill=(30, 30, 35, 255))
        cv.paste(skull, mask)

    def paint_front(self, cv, mask):
        cap_img = Image.new("L", cv.size, 0)
        ImageDraw.Draw(cap_img).rectangle(cv.sc(42, 12, 62, 24), fill=255)
        cap = cap_img.rotate(-28, resample=Image.BICUBIC, center=cv.sc(52, 22)[0:2])
        cv.paste(outline_layer(cap, 2 * cv.s, rgba(self.outline)))
        cv.paste(linear(cap.size, cv.sc(50, 10)[0:2], cv.sc(64, 24)[0:2],
                        [(0, (190, 190, 200)), (0.5, (110, 110, 125)), (1, (60, 60, 70))], cap))
        fuse = cv.new_layer()
        pts = bezier((60, 14), (68, 2), (80, 16), (88, 8), n=20)
        thick_line(cv, fuse, pts, 4.2, (60, 40, 25, 255))
        thick_line(cv, fuse, pts, 2.6, (190, 150, 90, 255))
        cv.paste(fuse)
        glow = ellipse_mask(cv, 90, 8, 10, 10)
        cv.paste(fill(glow.size, (255, 190, 60, 200), soft(glow, 3 * cv.s)))
        spark = polygon_mask(cv, star_points(90, 8, 11, 3.5, 6, rot=-75))
        cv.paste(fill(spark.size, (255, 210, 60, 255), spark))
        core = polygon_mask(cv, star_points(90, 8, 6, 2, 4, rot=-45))
        cv.paste(fill(core.size, (255, 255, 230, 255), core))

    def frames(self):
        cv, _ = self.whole_canvas()
        return {f"{self.stem}.png": cv.result()}


ORDINARY = [Pineapple, Strawberry, DragonFruit, Banana, Watermelon, Orange, Pear, Mango, Kiwi, Apple, Grape,
            GreenApple, Coconut, Pomegranate, Peach]
