"""Drawing helpers: supersampled canvases, shaded shapes, outlines and glows.

Everything is drawn SS times larger and shrunk at the end, which gives clean
anti-aliased edges without a vector renderer.
"""
import contextlib
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4

# Texture pixels per design point of the set being drawn: every canvas, font and offset follows it,
# so the 2x set is the same drawing at twice the pixels.
_density = 1


def density():
    return _density


def set_density(d):
    global _density
    _density = d


@contextlib.contextmanager
def denser(factor):
    """Draws at `factor` times the set's pixels while it lasts."""
    global _density
    saved = _density
    _density = saved * factor
    if float(_density).is_integer():
        _density = int(_density)
    try:
        yield
    finally:
        _density = saved


def px(v):
    """A length in design points as pixels of the set being drawn."""
    return int(round(v * _density))


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two RGB(A) colours; t=0 gives c1."""
    t = max(0.0, min(1.0, t))
    out = tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))
    if len(c1) == 4 and len(c2) == 3:
        out = out + (c1[3],)
    return out


def shade(c, f):
    """Darken (f<1) or lighten (f>1) a colour, keeping alpha."""
    rgb = c[:3]
    if f < 1:
        rgb = tuple(int(v * f) for v in rgb)
    else:
        rgb = tuple(int(v + (255 - v) * (f - 1)) for v in rgb)
    return rgb + tuple(c[3:])


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


class Canvas:
    """An RGBA picture of w x h design points, drawn at s times the pixels of the set being drawn.
    With a zoom the drawing keeps its w x h frame and comes out zoom times as large in points."""

    def __init__(self, w, h, s=SS, zoom=1):
        self.w, self.h, self.s = w * zoom, h * zoom, s * zoom * _density
        self.img = Image.new("RGBA", (int(w * self.s), int(h * self.s)), (0, 0, 0, 0))

    @property
    def size(self):
        return self.img.size

    def new_mask(self):
        return Image.new("L", self.img.size, 0)

    def new_layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def sc(self, *v):
        return [x * self.s for x in v]

    def pts(self, points):
        return [(x * self.s, y * self.s) for x, y in points]

    def paste(self, layer, mask=None):
        """Alpha-composite `layer` over the canvas, optionally clipped to `mask`."""
        if mask is not None:
            layer = clip(layer, mask)
        self.img = Image.alpha_composite(self.img, layer)

    def under(self, layer):
        self.img = Image.alpha_composite(layer, self.img)

    def result(self):
        return self.img.resize((int(self.w) * _density, int(self.h) * _density), Image.LANCZOS)


def clip(layer, mask):
    """Layer with its alpha multiplied by mask."""
    r, g, b, a = layer.split()
    a = ImageChops.multiply(a, mask)
    return Image.merge("RGBA", (r, g, b, a))


def fill(size, color, mask=None):
    layer = Image.new("RGBA", size, rgba(color, color[3] if len(color) > 3 else 255))
    if mask is not None:
        layer = clip(layer, mask)
    return layer


def ellipse_mask(cv, cx, cy, rx, ry, mask=None):
    m = mask if mask is not None else cv.new_mask()
    ImageDraw.Draw(m).ellipse(cv.sc(cx - rx, cy - ry, cx + rx, cy + ry), fill=255)
    return m


def polygon_mask(cv, points, mask=None):
    m = mask if mask is not None else cv.new_mask()
    ImageDraw.Draw(m).polygon(cv.pts(points), fill=255)
    return m


def dilate(mask, r):
    """Grow a mask by about r supersampled pixels (blur + threshold: fast and round)."""
    if r <= 0:
        return mask
    b = mask.filter(ImageFilter.GaussianBlur(r / 1.6))
    return b.point(lambda v: 255 if v > 8 else int(v * 255 / 8))


def erode(mask, r):
    if r <= 0:
        return mask
    b = mask.filter(ImageFilter.GaussianBlur(r / 1.6))
    return b.point(lambda v: 255 if v > 246 else 0)


def radial(size, center, radius, stops, mask=None):
    """Radial gradient: stops is a list of (t, colour), t in 0..1 from the centre out."""
    last = stops[-1][1]
    layer = Image.new("RGBA", size, rgba(last, last[3] if len(last) > 3 else 255))
    d = ImageDraw.Draw(layer)
    steps = 64
    cx, cy = center
    for i in range(steps, -1, -1):
        t = i / steps
        c = _stop_colour(stops, t)
        r = radius * t
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=rgba(c, c[3] if len(c) > 3 else 255))
    layer = layer.filter(ImageFilter.GaussianBlur(radius / steps))
    if mask is not None:
        layer = clip(layer, mask)
    return layer


def linear(size, p0, p1, stops, mask=None):
    """Linear gradient along the line p0 -> p1 (colours clamp beyond the ends)."""
    w, h = size
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = max(1.0, math.hypot(dx, dy))
    big = int(math.hypot(w, h)) + 2
    row = Image.new("RGBA", (2 * big, 1))
    for x in range(2 * big):
        c = _stop_colour(stops, max(0.0, min(1.0, (x - big) / length)))
        row.putpixel((x, 0), rgba(c, c[3] if len(c) > 3 else 255))
    sheet = row.resize((2 * big, 2 * big), Image.NEAREST)
    sheet = sheet.rotate(-math.degrees(math.atan2(dy, dx)), resample=Image.BILINEAR)
    ox, oy = int(big - p0[0]), int(big - p0[1])
    layer = sheet.crop((ox, oy, ox + w, oy + h))
    if mask is not None:
        layer = clip(layer, mask)
    return layer


def _stop_colour(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / ((t1 - t0) or 1))
    return stops[-1][1]


def soft(mask, r):
    return mask.filter(ImageFilter.GaussianBlur(r))


def outline_layer(mask, width, color):
    """A layer of `color` covering the mask grown by `width` (draw it under the shape)."""
    grown = dilate(mask, width)
    return fill(mask.size, color, grown)


def shift(mask, dx, dy):
    out = Image.new(mask.mode, mask.size, 0)
    out.paste(mask, (int(dx), int(dy)))
    return out


def sphere_shading(cv, mask, light, base, dark, hl=(0.36, 0.3), extent=1.0):
    """Shade a body: a radial ramp from the light spot, a soft shadow on the far side,
    and a glossy highlight. hl is the light spot in fractions of the mask's bounding box."""
    x0, y0, x1, y1 = mask.getbbox()
    bw, bh = x1 - x0, y1 - y0
    c = (x0 + bw * hl[0], y0 + bh * hl[1])
    r = max(bw, bh) * 0.95 * extent
    body = radial(mask.size, c, r, [(0, light), (0.45, base), (1.0, dark)], mask)
    # crescent shadow on the lower right
    off = shift(mask, -bw * 0.12, -bh * 0.12)
    cres = ImageChops.subtract(mask, off)
    cres = soft(cres, bw * 0.06)
    body = Image.alpha_composite(body, fill(mask.size, rgba(shade(dark, 0.7), 110), ImageChops.multiply(cres, mask)))
    return body


def highlight(cv, mask, fx=0.33, fy=0.25, rx=0.16, ry=0.1, alpha=170, angle=-35):
    """A soft white gloss inside the mask."""
    x0, y0, x1, y1 = mask.getbbox()
    bw, bh = x1 - x0, y1 - y0
    hl = Image.new("L", mask.size, 0)
    cx, cy = x0 + bw * fx, y0 + bh * fy
    ex, ey = bw * rx, bh * ry
    tmp = Image.new("L", (int(ex * 2 + 4), int(ey * 2 + 4)), 0)
    ImageDraw.Draw(tmp).ellipse((2, 2, ex * 2 + 2, ey * 2 + 2), fill=alpha)
    tmp = tmp.rotate(angle, expand=True, resample=Image.BICUBIC)
    hl.paste(tmp, (int(cx - tmp.width / 2), int(cy - tmp.height / 2)))
    hl = soft(hl, bw * 0.025)
    dot = Image.new("L", mask.size, 0)
    ImageDraw.Draw(dot).ellipse((cx - ex * 0.25, cy - ey * 0.3, cx + ex * 0.25, cy + ey * 0.3), fill=230)
    hl = ImageChops.lighter(hl, soft(dot, bw * 0.01))
    return fill(mask.size, (255, 255, 255), ImageChops.multiply(hl, mask))


def rng(seed):
    return random.Random(seed)


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def bezier(p0, p1, p2, p3=None, n=24):
    """Points of a quadratic (3 points) or cubic (4 points) Bezier curve."""
    out = []
    for i in range(n + 1):
        t = i / n
        if p3 is None:
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        else:
            x = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0]
                 + t ** 3 * p3[0])
            y = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1]
                 + t ** 3 * p3[1])
        out.append((x, y))
    return out


def thick_line(cv, layer, points, width, color):
    """A round-capped poly-line on a supersampled layer (coordinates in final pixels)."""
    d = ImageDraw.Draw(layer)
    p = cv.pts(points)
    w = width * cv.s
    d.line(p, fill=color, width=int(w), joint="curve")
    r = w / 2
    for x, y in (p[0], p[-1]):
        d.ellipse((x - r, y - r, x + r, y + r), fill=color)


def leaf_polygon(cx, cy, length, width, angle):
    """A pointed leaf from (cx, cy) along `angle` degrees (0 = right, y down)."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    pts = []
    n = 14
    for i in range(n + 1):
        t = i / n
        wv = math.sin(math.pi * t) * width / 2
        pts.append((cx + ux * length * t + nx * wv, cy + uy * length * t + ny * wv))
    for i in range(n, -1, -1):
        t = i / n
        wv = math.sin(math.pi * t) * width / 2 * 0.8
        pts.append((cx + ux * length * t - nx * wv, cy + uy * length * t - ny * wv))
    return pts


def draw_leaf(cv, cx, cy, length, width, angle, color=(86, 170, 60), outline=(30, 70, 25)):
    m = polygon_mask(cv, leaf_polygon(cx, cy, length, width, angle))
    cv.paste(outline_layer(m, 2.2 * cv.s, rgba(outline)))
    cv.paste(sphere_shading(cv, m, shade(color, 1.35), color, shade(color, 0.6), hl=(0.3, 0.3)))
    vein = cv.new_layer()
    a = math.radians(angle)
    thick_line(cv, vein, [(cx, cy), (cx + math.cos(a) * length * 0.85, cy + math.sin(a) * length * 0.85)],
               1.2, rgba(shade(color, 0.55), 200))
    cv.paste(vein, m)


def text_image(text, font, fill_c, outline_c=None, outline_w=0, shadow=None):
    """Render text to a tight RGBA picture with an optional outline and drop shadow (font from font(),
    lengths in design points)."""
    from PIL import ImageDraw as D
    outline_w = px(outline_w)
    if shadow:
        shadow = (px(shadow[0]), px(shadow[1]), shadow[2])
    bbox = font.getbbox(text, stroke_width=outline_w)
    pad = outline_w + px(4) + (abs(shadow[0]) + abs(shadow[1]) if shadow else 0)
    w, h = bbox[2] - bbox[0] + pad * 2, bbox[3] - bbox[1] + pad * 2
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = D.Draw(img)
    ox, oy = pad - bbox[0], pad - bbox[1]
    if shadow:
        d.text((ox + shadow[0], oy + shadow[1]), text, font=font, fill=shadow[2],
               stroke_width=outline_w, stroke_fill=shadow[2])
    d.text((ox, oy), text, font=font, fill=fill_c, stroke_width=outline_w, stroke_fill=outline_c)
    return img


FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def font(size):
    """DejaVu Sans Bold at `size` design points, in pixels of the set being drawn."""
    from PIL import ImageFont
    return ImageFont.truetype(FONT_BOLD, size * _density)
