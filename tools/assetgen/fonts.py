"""Bitmap fonts rasterised from DejaVu Sans Bold: white glyphs with a dark rim, BMFont text."""
import os

from PIL import Image, ImageDraw, ImageFont

from .draw import FONT_BOLD
from .pack import save_png, shelf_pack


def build_font(res, name, size, rim, page_w):
    f = ImageFont.truetype(FONT_BOLD, size)
    ascent, descent = f.getmetrics()
    pad = rim + 1
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        adv = int(round(f.getlength(ch)))
        box = f.getbbox(ch, stroke_width=rim)
        if code == 32 or box[2] <= box[0]:
            glyphs.append((code, None, 0, 0, adv))
            continue
        w, h = box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        ox, oy = pad - box[0], pad - box[1]
        d.text((ox, oy), ch, font=f, fill=(255, 255, 255, 255), stroke_width=rim, stroke_fill=(40, 30, 40, 235))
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


def build(res):
    build_font(res, "70", 36, 3, 512)
    build_font(res, "160", 72, 5, 1024)
