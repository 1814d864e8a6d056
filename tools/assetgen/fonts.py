"""Bitmap fonts rasterised from DejaVu Sans Bold: white glyphs with a dark rim, BMFont text.

Each atlas is made at the size the game draws it (one font point per design point at scale 1),
so no text is shrunk from a bigger atlas."""
import os

from PIL import Image, ImageDraw, ImageFont

from .draw import FONT_BOLD
from .pack import save_png, shelf_pack


PRINTABLE = [chr(c) for c in range(32, 127)]
RIM = (40, 30, 40, 235)


def build_font(res, name, size, rim, page_w, chars=PRINTABLE, shadow=0):
    """shadow: a drop shadow that many pixels below the glyph, for text over busy scenery."""
    f = ImageFont.truetype(FONT_BOLD, size)
    ascent, descent = f.getmetrics()
    pad = rim + 1
    glyphs = []
    for ch in chars:
        code = ord(ch)
        adv = int(round(f.getlength(ch)))
        box = f.getbbox(ch, stroke_width=rim)
        if code == 32 or box[2] <= box[0]:
            glyphs.append((code, None, 0, 0, adv))
            continue
        w, h = box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad + shadow
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        ox, oy = pad - box[0], pad - box[1]
        if shadow:
            d.text((ox, oy + shadow), ch, font=f, fill=RIM[:3] + (150,), stroke_width=rim, stroke_fill=RIM[:3] + (150,))
        d.text((ox, oy), ch, font=f, fill=(255, 255, 255, 255), stroke_width=rim, stroke_fill=RIM)
        glyphs.append((code, img, box[0] - pad, box[1] - pad, adv))
    sizes = [g[1].size for g in glyphs if g[1] is not None]
    pos, used = shelf_pack(sizes, page_w, 2)
    page_h = 1
    while page_h < used:
        page_h *= 2
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    line_h = ascent + descent + rim
    lines = [f'info face="DejaVu Sans Bold" size={size} bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 '
             f'aa=1 padding={pad},{pad},{pad},{pad} spacing=2,2 outline={rim}',
             f"common lineHeight={line_h} base={ascent} scaleW={page_w} scaleH={page_h} pages=1 packed=0",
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
    save_png(page, os.path.join(folder, f"{name}.png"))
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
