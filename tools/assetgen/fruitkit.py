"""The shared machinery of a fruit: whole picture, cut face, halves and smash pieces."""
import math

from PIL import Image, ImageChops, ImageDraw

from .draw import Canvas, clip, density, dilate, erode, fill, outline_layer, radial, rgba, rng, shade, soft


class Fruit:
    """Subclasses draw the body, its extras and the flesh; this class cuts it up.

    Sizes are final pixels; masks and layers are supersampled (Canvas.s)."""

    stem = ""
    size = (100, 100)          # canvas of the whole fruit
    outline = (40, 25, 20)     # colour of the dark contour
    outline_w = 2.4            # contour width, final pixels
    rind = (40, 120, 40)       # cut face: outer ring
    rind_w = 4.0
    rind2 = None               # optional second ring (watermelon's white)
    rind2_w = 0.0
    flesh_in = (250, 240, 200)
    flesh_out = (230, 200, 120)
    face_ratio = 0.30          # height/width of the half's cut face

    def __init__(self, seed):
        self.seed = seed

    # -- to override ------------------------------------------------------
    def silhouette(self, cv):
        raise NotImplementedError

    def paint_back(self, cv, mask):
        """Extras drawn behind the body (stalks, leaves behind)."""

    def paint_body(self, cv, mask):
        raise NotImplementedError

    def paint_front(self, cv, mask):
        """Extras drawn over the body (stems, crowns, leaves)."""

    def pattern(self, cv, inner, r):
        """Seeds and fibres on the cut face, inside `inner`."""

    def piece_mask(self, cv, mask):
        """The area the four smash pieces are cut from."""
        return mask

    # -- building blocks ----------------------------------------------------
    def whole_canvas(self):
        cv = Canvas(*self.size)
        mask = self.silhouette(cv)
        self.paint_back(cv, mask)
        cv.paste(outline_layer(mask, self.outline_w * cv.s, rgba(self.outline)))
        self.paint_body(cv, mask)
        self.paint_front(cv, mask)
        return cv, mask

    def cut_face(self, cv, mask, ring=1.0):
        """The flesh seen where the fruit is cut, filling `mask`; `ring` scales the rind."""
        layer = cv.new_layer()
        layer = Image.alpha_composite(layer, fill(mask.size, rgba(self.rind), mask))
        inner = _erode_keep(mask, self.rind_w * cv.s * ring)
        if self.rind2:
            layer = Image.alpha_composite(layer, fill(mask.size, rgba(self.rind2), inner))
            inner = _erode_keep(inner, self.rind2_w * cv.s * ring)
        box = inner.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        rad = max(box[2] - box[0], box[3] - box[1]) * 0.6
        flesh = radial(mask.size, (cx, cy), rad, [(0, self.flesh_in), (1, self.flesh_out)], inner)
        layer = Image.alpha_composite(layer, flesh)
        pat = cv.new_layer()
        self.pattern_on(cv, pat, inner)
        layer = Image.alpha_composite(layer, clip(pat, inner))
        # a wet sheen across the face
        sheen = Image.new("L", mask.size, 0)
        d = ImageDraw.Draw(sheen)
        bw, bh = box[2] - box[0], box[3] - box[1]
        d.ellipse((box[0] + bw * 0.18, box[1] + bh * 0.12, box[0] + bw * 0.55, box[1] + bh * 0.3), fill=90)
        sheen = soft(sheen, bw * 0.04)
        layer = Image.alpha_composite(layer, fill(mask.size, (255, 255, 255), ImageChops.multiply(sheen, inner)))
        return layer

    def pattern_on(self, cv, layer, inner):
        self._layer = layer
        self.pattern(cv, inner, rng(self.seed * 31 + 7))

    # -- the seven frames -----------------------------------------------------
    def frames(self):
        cv, mask = self.whole_canvas()
        whole_ss = cv.img
        x0, y0, x1, y1 = mask.getbbox()
        s = cv.s
        yc = (y0 + y1) // 2
        row = [x for x in range(x0, x1) if mask.getpixel((x, yc)) > 128]
        xl, xr = (row[0], row[-1]) if row else (x0, x1)
        rx = (xr - xl) / 2
        ry = rx * self.face_ratio
        fcx = (xl + xr) / 2
        face_mask = Image.new("L", mask.size, 0)
        ImageDraw.Draw(face_mask).ellipse((fcx - rx, yc - ry, fcx + rx, yc + ry), fill=255)
        face = self.cut_face(cv, face_mask, 0.6)
        face_line = outline_layer(face_mask, self.outline_w * s * 0.8, rgba(self.outline))
        pad = int(self.outline_w * s + 2)

        def half(keep_top):
            keep = Image.new("L", mask.size, 0)
            if keep_top:
                ImageDraw.Draw(keep).rectangle((0, 0, mask.width, yc), fill=255)
            else:
                ImageDraw.Draw(keep).rectangle((0, yc, mask.width, mask.height), fill=255)
            img = clip(whole_ss, keep)
            img = Image.alpha_composite(img, face_line)
            img = Image.alpha_composite(img, face)
            if keep_top:
                box = (0, 0, mask.width, int(yc + ry + pad))
            else:
                box = (0, int(yc - ry - pad), mask.width, mask.height)
            return _shrink(img.crop(box), s)

        out = {
            f"{self.stem}.png": cv.result(),
            f"{self.stem}_1a.png": half(True),
            f"{self.stem}_1b.png": half(False),
        }
        # four smash pieces: horizontal chunks of the cross-section, top to bottom
        mask = self.piece_mask(cv, mask)
        x0, y0, x1, y1 = mask.getbbox()
        cross = self.cut_face(cv, mask)
        r = rng(self.seed * 17 + 3)
        bh = y1 - y0
        jag = bh * 0.05
        bounds = [[(x0 - pad, y0 - pad * 4), (x1 + pad, y0 - pad * 4)]]
        for k in (1, 2, 3):
            yk = y0 + bh * k / 4
            n = 7
            line = [(x0 - pad + (x1 - x0 + 2 * pad) * i / n, yk + r.uniform(-jag, jag)) for i in range(n + 1)]
            bounds.append(line)
        bounds.append([(x0 - pad, y1 + pad * 4), (x1 + pad, y1 + pad * 4)])
        for k in range(4):
            piece = Image.new("L", mask.size, 0)
            poly = bounds[k] + list(reversed(bounds[k + 1]))
            ImageDraw.Draw(piece).polygon(poly, fill=255)
            piece = ImageChops.multiply(piece, mask)
            img = Image.alpha_composite(outline_layer(piece, self.outline_w * s * 0.8, rgba(self.outline)),
                                        clip(cross, piece))
            top = int(max(0, y0 + bh * k / 4 - jag - pad))
            bot = int(min(mask.height, y0 + bh * (k + 1) / 4 + jag + pad))
            out[f"{self.stem}_2{'abcd'[k]}.png"] = _shrink(img.crop((0, top, mask.width, bot)), s)
        return out

    # helpers for subclasses drawing patterns
    def dot(self, cv, x, y, rx, ry, color, angle=0):
        """An ellipse at supersampled coordinates on the current pattern layer."""
        _ellipse_rot(self._layer, x, y, rx, ry, color, angle)


def _erode_keep(mask, r):
    """Erode, but never to nothing: a thin face keeps at least its middle."""
    out = erode(mask, r)
    return out if out.getbbox() else mask


def _ellipse_rot(layer, x, y, rx, ry, color, angle):
    if angle == 0:
        ImageDraw.Draw(layer).ellipse((x - rx, y - ry, x + rx, y + ry), fill=color)
        return
    w, h = int(rx * 2 + 4), int(ry * 2 + 4)
    tmp = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(tmp).ellipse((2, 2, w - 2, h - 2), fill=color)
    tmp = tmp.rotate(angle, expand=True, resample=Image.BICUBIC)
    layer.alpha_composite(tmp, (int(x - tmp.width / 2), int(y - tmp.height / 2)))


def _shrink(img, s):
    """From a canvas drawn at s pixels per design point to the set being drawn; the size in design
    points is rounded first, so every set gets the same one."""
    d = density()
    w, h = max(1, round(img.width / s)) * d, max(1, round(img.height / s)) * d
    return img.resize((w, h), Image.LANCZOS)


def ellipse_ring_points(box, count, r, margin=0.2):
    """Points spread over an ellipse-shaped area (for seeds)."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    ax, ay = (x1 - x0) / 2 * (1 - margin), (y1 - y0) / 2 * (1 - margin)
    pts = []
    for _ in range(count):
        a = r.uniform(0, 2 * math.pi)
        d = math.sqrt(r.uniform(0, 1))
        pts.append((cx + math.cos(a) * ax * d, cy + math.sin(a) * ay * d))
    return pts


def with_glow(img, color, grow=16):
    """A super fruit: the picture on a larger canvas with a warm halo and rays behind (grow in design points)."""
    grow *= density()
    w, h = img.width + grow * 2, img.height + grow * 2
    base = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    big = img.resize((img.width * 2, img.height * 2), Image.LANCZOS)
    a = big.split()[3]
    m = Image.new("L", base.size, 0)
    m.paste(a, (grow * 2, grow * 2))
    halo = fill(base.size, rgba(color), soft(dilate(m, grow * 0.8), grow * 1.1))
    halo2 = fill(base.size, rgba(shade(color, 1.5)), soft(dilate(m, grow * 0.3), grow * 0.5))
    rays = Image.new("L", base.size, 0)
    d = ImageDraw.Draw(rays)
    cx, cy = w, h
    rmax = max(w, h) * 0.98
    for i in range(12):
        ang = math.radians(i * 30 + 8)
        a1, a2 = ang - 0.07, ang + 0.07
        d.polygon([(cx, cy), (cx + math.cos(a1) * rmax, cy + math.sin(a1) * rmax),
                   (cx + math.cos(a2) * rmax, cy + math.sin(a2) * rmax)], fill=120)
    circle = Image.new("L", base.size, 0)
    ImageDraw.Draw(circle).ellipse((cx - rmax, cy - rmax, cx + rmax, cy + rmax), fill=255)
    fade = radial(base.size, (cx, cy), rmax, [(0, (255, 255, 255)), (0.55, (180, 180, 180)), (1, (0, 0, 0))])
    rays = ImageChops.multiply(ImageChops.multiply(soft(rays, 3 * density()), circle), fade.split()[0])
    out = Image.alpha_composite(base, fill(base.size, rgba(shade(color, 1.3)), rays))
    out = Image.alpha_composite(out, halo)
    out = Image.alpha_composite(out, halo2)
    out.alpha_composite(big, (grow * 2, grow * 2))
    return out.resize((w, h), Image.LANCZOS)


def with_aura(img, color, grow=5):
    """Pieces of a super fruit keep a faint rim of its glow (grow in design points)."""
    grow *= density()
    w, h = img.width + grow * 2, img.height + grow * 2
    m = Image.new("L", (w, h), 0)
    m.paste(img.split()[3], (grow, grow))
    out = fill((w, h), rgba(color), soft(dilate(m, grow * 0.6), grow * 0.8))
    out.alpha_composite(img, (grow, grow))
    return out
