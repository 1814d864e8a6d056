#!/usr/bin/python3
"""Writes the pictures of the PNG colour-type test: each picture twice, in the colour type a lossless
optimiser may choose for it and as plain RGBA, so a decoder must give both the same pixels."""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def picture(alpha_of, colour_of, size=6):
    img = Image.new("RGBA", (size, size))
    for y in range(size):
        for x in range(size):
            a = alpha_of(x, y)
            img.putpixel((x, y), colour_of(x, y) + (a,) if a else (0, 0, 0, 0))
    return img


def palette(img):
    colours = sorted({c for c in img.getdata()})
    index = {c: i for i, c in enumerate(colours)}
    out = Image.new("P", img.size)
    out.putdata([index[c] for c in img.getdata()])
    out.putpalette([v for c in colours for v in c[:3]])
    return out, bytes(c[3] for c in colours)


def save(name, img, reduced, **options):
    img.save(os.path.join(HERE, f"{name}.rgba.png"))
    reduced.save(os.path.join(HERE, f"{name}.png"), **options)


def main():
    soft = picture(lambda x, y: (0, 90, 255)[(x + y) % 3], lambda x, y: ((40 * x) % 256, 200, (50 * y) % 256))
    p, alphas = palette(soft)
    save("palette_soft_edges", soft, p, transparency=alphas)
    keyed = picture(lambda x, y: 255 if (x * y) % 4 else 0, lambda x, y: (250, (60 * x) % 256, 30))
    p, alphas = palette(keyed)
    save("palette_one_clear_colour", keyed, p, transparency=alphas)
    few = picture(lambda x, y: 255 if x != y else 0, lambda x, y: ((x % 2) * 255, 0, 120))
    p, alphas = palette(few)
    save("palette_four_bits", few, p, transparency=alphas, bits=4)
    grey = picture(lambda x, y: (0, 128, 255)[x % 3], lambda x, y: ((30 * y) % 256,) * 3)
    save("grey_alpha", grey, Image.merge("LA", (grey.getchannel("R"), grey.getchannel("A"))))
    opaque = picture(lambda x, y: 255, lambda x, y: (x * 40, y * 40, 99))
    save("opaque_rgb", opaque, opaque.convert("RGB"))
    opaque_grey = picture(lambda x, y: 255, lambda x, y: ((x * 17 + y * 23) % 256,) * 3)
    save("opaque_grey", opaque_grey, opaque_grey.getchannel("R"))


if __name__ == "__main__":
    main()
