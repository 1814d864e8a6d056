"""The application icon in the icon theme's sizes: the game's watermelon, cut by a blade flash, on its sky."""
import os

from PIL import Image, ImageDraw, ImageFilter

from . import fruits
from .draw import linear
from .pack import save_png

SIZES = [16, 22, 24, 32, 48, 64, 128, 192, 256, 512]
MASTER = 1024


def master():
    size = (MASTER, MASTER)
    rounded = Image.new("L", size, 0)
    ImageDraw.Draw(rounded).rounded_rectangle((24, 24, MASTER - 24, MASTER - 24), radius=200, fill=255)
    # the title screen's sky, from its blue top to the warm horizon
    icon = linear(size, (0, 0), (0, MASTER), [(0, (90, 160, 230)), (0.6, (150, 205, 240)), (1, (255, 200, 150))],
                  rounded)
    melon, _ = fruits.Watermelon(5).whole_canvas()
    art = melon.img
    scale = 0.8 * MASTER / max(art.size)
    art = art.resize((int(art.width * scale), int(art.height * scale)), Image.LANCZOS)
    icon.alpha_composite(art, ((MASTER - art.width) // 2, (MASTER - art.height) // 2 + 20))
    blade = Image.new("L", size, 0)
    ImageDraw.Draw(blade).polygon([(150, 820), (190, 860), (880, 190), (850, 160)], fill=255)
    blade = blade.filter(ImageFilter.GaussianBlur(6))
    glow = blade.filter(ImageFilter.GaussianBlur(28))
    for mask, colour in ((glow, (255, 250, 200, 255)), (blade, (255, 255, 255, 255))):
        layer = Image.new("RGBA", size, colour)
        layer.putalpha(Image.composite(mask, Image.new("L", size, 0), rounded))
        icon.alpha_composite(layer)
    return icon


def build(out):
    """Writes melonade_<N>.png for every size into `out`."""
    big = master()
    for n in SIZES:
        save_png(big.resize((n, n), Image.LANCZOS), os.path.join(out, f"melonade_{n}.png"))
