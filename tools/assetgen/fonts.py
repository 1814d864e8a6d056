"""Bitmap fonts rasterised from DejaVu Sans Bold: white glyphs with a dark rim, BMFont text.

Each atlas is made at the size the game draws it (one font point per design point at scale 1),
so no text is shrunk from a bigger atlas. A denser set draws the glyphs at its density times the
size, into cells whose metrics are exactly the 1x metrics times the density: text lays out the same
in design points whichever set a screen takes."""
import os

from PIL import Image, ImageDraw, ImageFont

from .draw import FONT_BOLD, density
from .pack import save_png, shelf_pack


PRINTABLE = [chr(c) for c in range(32, 127)]
RIM = (40, 30, 40, 235)


def build_font(res, name, size, rim, page_w, chars=PRINTABLE, shadow=0):
    """shadow: a drop shadow that many design points below the glyph, for text over busy scenery."""
    k = density()
    f = ImageFont.truetype(FONT_BOLD, size)
    drawn = ImageFont.truetype(FONT_BOLD, size * k)
    ascent, descent = f.getmetrics()
    pad = rim + 1
    glyphs = []
    for ch in chars:
        code = ord(ch)
        adv = int(round(f.getlength(ch))) * k
        box = f.getbbox(ch, stroke_width=rim)
        if code == 32 or box[2] <= box[0]:
            glyphs.append((code, None, 0, 0, adv))
            continue
        w, h = (box[2] - box[0] + 2 * pad) * k, (box[3] - box[1] + 2 * pad + shadow) * k
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        ox, oy = (pad - box[0]) * k, (pad - box[1]) * k
        if shadow:
            d.text((ox, oy + shadow * k), ch, font=drawn, fill=RIM[:3] + (150,), stroke_width=rim * k,
                   stroke_fill=RIM[:3] + (150,))
        d.text((ox, oy), ch, font=drawn, fill=(255, 255, 255, 255), stroke_width=rim * k, stroke_fill=RIM)
        glyphs.append((code, img, (box[0] - pad) * k, (box[1] - pad) * k, adv))
    sizes = [g[1].size for g in glyphs if g[1] is not None]
    page_w *= k
    pos, used = shelf_pack(sizes, page_w, 2)
    # As tall as the glyphs need: neither renderer wants power-of-two pages, and memory does not.
    page_h = used
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    line_h = (ascent + descent + rim) * k
    p = pad * k
    lines = [f'info face="DejaVu Sans Bold" size={size * k} bold=1 italic=0 charset="" unicode=1 stretchH=100 '
             f'smooth=1 aa=1 padding={p},{p},{p},{p} spacing=2,2 outline={rim * k}',
             f"common lineHeight={line_h} base={ascent * k} scaleW={page_w} scaleH={page_h} pages=1 packed=0",
             f'page id=0 file="{name}.png"', f"chars count={len(glyphs)}"]
    it = iter(pos)
    for code, img, xo, yo, adv in glyphs:
        if img is None:
            lines.append(f"char id={code} x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance={adv} page=0 chnl=15")
            continue
        x, y = next(it)
        page.paste(img, (x, y))
        lines.append(f"char id={code} x={x} y={y} width={img.width} height={img.height} xoffset={xo} "
                     f"yoffset={yo} xadvance={adv} page=0 chnl=15")
    folder = os.path.join(res, "fonts")
    save_png(page, os.path.join(folder, f"{name}.png"), fit=False)
    with open(os.path.join(folder, f"{name}.fnt"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")


# Name, pixel size (= design points at scale 1), rim, page width, characters, shadow.
FONTS = [
    ("70", 36, 3, 512, PRINTABLE, 0),           # best score, clocks, ranking titles
    ("160", 72, 5, 1024, PRINTABLE, 0),         # the score and the ready countdown
    ("text28", 28, 3, 512, PRINTABLE, 2),       # tutorial dialogs, floating texts, small print
    ("digits180", 180, 9, 1024, list("0123456789"), 5),  # the resume countdown
]


def build(res):
    for name, size, rim, page_w, chars, shadow in FONTS:
        build_font(res, name, size, rim, page_w, chars, shadow)
