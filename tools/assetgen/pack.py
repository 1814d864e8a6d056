"""Atlas packing and the text formats that describe packed pictures.

Each density set is written under a root of its own (begin_set). The 1x set goes first and its
picture sizes are kept: a picture of a denser set must come out at exactly that size times its
density, so both sets give the same sizes in design points."""
import os
from xml.sax.saxutils import escape

from PIL import Image

from .draw import denser, density

# Pictures the game shows grown, up to about twice their design size on top of the screen's scale
# (the explosions' rings and smoke, the shot's flash, the double event's sparks; the blade's flash
# a little less): the denser sets draw them at this many times their density, so a tall phone shows
# them as sharp as the rest. Skeleton regions and particles take their size in points from their
# own data, so the extra pixels change only the sharpness; the 1x set keeps them as they are.
GROWN = {
    "specially_effect/baozha1/skeleton.atlas": 2,
    "specially_effect/baozha2/skeleton.atlas": 2,
    "specially_effect/daoguang/skeleton.atlas": 1.5,
    "specially_effect/kaiqiang/skeleton.atlas": 2,
    "specially_effect/double_event/texiao_fang.png": 2,
    "specially_effect/double_event/texiao_xin.png": 2,
    "specially_effect/double_event/texiao_yuan.png": 2,
}


def grown(rel):
    """Draws the pictures of the file `rel` (relative to its set) at the density GROWN gives it."""
    return denser(GROWN.get(rel, 1) if density() > 1 else 1)


_root = None
_base_sizes = {}  # (path relative to its set's root, frame name or "") -> size in the 1x set


def begin_set(root):
    global _root
    _root = os.path.abspath(root)


def _key(path, frame=""):
    return os.path.relpath(os.path.abspath(path), _root) if _root else path, frame


def _fit(img, path, frame=""):
    """Records a 1x picture's size; brings a denser one to exactly its density times that size.
    Rounding in a drawing may leave it a pixel or two off; more than that is a fault of the drawing."""
    key = _key(path, frame)
    d = density()
    if d == 1:
        _base_sizes[key] = img.size
        return img
    if key not in _base_sizes:
        raise KeyError(f"{key} has no 1x picture to match")
    want = (_base_sizes[key][0] * d, _base_sizes[key][1] * d)
    if img.size == want:
        return img
    if abs(img.width - want[0]) > 2 * d or abs(img.height - want[1]) > 2 * d:
        raise ValueError(f"{key} drawn {img.size} at density {d}, expected {want}")
    return img.resize(want, Image.LANCZOS)


def trim(img):
    """The picture cut to its opaque outline, and the box it was cut from (the whole picture when
    nothing in it is opaque)."""
    box = img.getchannel("A").getbbox() or (0, 0, img.width, img.height)
    return img.crop(box), box


def shelf_pack(sizes, width, pad=2):
    """Place rectangles (in the given order, tallest first works best) on shelves.
    Returns positions and the height used."""
    x = y = pad
    shelf_h = 0
    out = []
    for w, h in sizes:
        if w + 2 * pad > width:
            raise ValueError(f"picture {w}x{h} wider than atlas {width}")
        if x + w + pad > width:
            x = pad
            y += shelf_h + pad
            shelf_h = 0
        out.append((x, y))
        x += w + pad
        shelf_h = max(shelf_h, h)
    return out, y + shelf_h + pad


def pack(named, width=1024, pad=2):
    """named: list of (name, image). Returns (page image, {name: (x, y, w, h)})."""
    order = sorted(range(len(named)), key=lambda i: (-named[i][1].height, named[i][0]))
    sizes = [named[i][1].size for i in order]
    pos, used = shelf_pack(sizes, width, pad)
    # As tall as the pictures need: neither renderer wants power-of-two pages, and memory does not.
    height = used
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = {}
    for i, (x, y) in zip(order, pos):
        name, img = named[i]
        page.paste(img, (x, y))
        rects[name] = (x, y, img.width, img.height)
    return page, rects


def plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>\n"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>\n"
    if isinstance(v, float):
        return f"{pad}<real>{v:g}</real>\n"
    if isinstance(v, str):
        return f"{pad}<string>{escape(v)}</string>\n"
    if isinstance(v, dict):
        out = f"{pad}<dict>\n"
        for k, item in v.items():
            out += f"{pad}\t<key>{escape(k)}</key>\n" + plist_value(item, indent + 1)
        return out + f"{pad}</dict>\n"
    raise TypeError(type(v))


def write_plist(path, root):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + plist_value(root, 0) + "</plist>\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_frames(plist_path, named, width=1024):
    """Pack pictures into one page beside the plist and describe them as sprite frames. Each frame is
    trimmed to its opaque outline; its offset and source size put it back where it was drawn."""
    sources = {}
    trimmed = []
    for name, img in named:
        img = _fit(img, plist_path, name)
        cut, box = trim(img)
        sources[name] = (img.size, box)
        trimmed.append((name, cut))
    page, rects = pack(trimmed, width * density())
    png_name = os.path.splitext(os.path.basename(plist_path))[0] + ".png"
    os.makedirs(os.path.dirname(plist_path), exist_ok=True)
    save_png(page, os.path.join(os.path.dirname(plist_path), png_name), fit=False)
    frames = {}
    for name, _ in sorted(named, key=lambda n: n[0]):
        x, y, w, h = rects[name]
        (sw, sh), (x0, y0, x1, y1) = sources[name]
        # The trimmed centre minus the untrimmed centre, y up.
        ox, oy = (x0 + x1 - sw) / 2, (sh - y0 - y1) / 2
        frames[name] = {
            "frame": f"{{{{{x},{y}}},{{{w},{h}}}}}",
            "offset": f"{{{ox:g},{oy:g}}}",
            "rotated": False,
            "sourceColorRect": f"{{{{{x0},{y0}}},{{{w},{h}}}}}",
            "sourceSize": f"{{{sw},{sh}}}",
        }
    write_plist(plist_path, {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": png_name,
            "size": f"{{{page.width},{page.height}}}",
            "textureFileName": png_name,
        },
    })
    return rects


def write_atlas(atlas_path, named, width=512):
    """Pack skeleton part pictures and write the text atlas beside them."""
    named = [(name, _fit(img, atlas_path, name)) for name, img in named]
    page, rects = pack(named, width * density())
    if density() > 1 and _key(atlas_path)[0] in GROWN:
        # A grown atlas is the largest page the game holds: of a few page widths, the least area.
        widest = max(img.width for _, img in named) + 4
        tries = [pack(named, w) for w in range(widest, width * density() + 1, 64)]
        page, rects = min(tries, key=lambda t: (t[0].width * t[0].height, t[0].width))
    png_name = os.path.splitext(os.path.basename(atlas_path))[0] + ".png"
    os.makedirs(os.path.dirname(atlas_path), exist_ok=True)
    save_png(page, os.path.join(os.path.dirname(atlas_path), png_name), fit=False)
    lines = ["", png_name, f"size: {page.width},{page.height}", "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for name, _ in sorted(named, key=lambda n: n[0]):
        x, y, w, h = rects[name]
        lines += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}",
                  f"  orig: {w}, {h}", "  offset: 0, 0", "  index: -1"]
    with open(atlas_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return rects


def save_png(img, path, fit=True):
    """Save RGBA with fully transparent pixels zeroed, so the files compress well. A picture of its own
    (fit) keeps the size of its 1x twin in design points; an atlas page need not."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert("RGBA")
    if fit:
        img = _fit(img, path)
    r, g, b, a = img.split()
    zero = a.point(lambda v: 255 if v else 0)
    black = Image.new("L", img.size, 0)
    r = Image.composite(r, black, zero)
    g = Image.composite(g, black, zero)
    b = Image.composite(b, black, zero)
    Image.merge("RGBA", (r, g, b, a)).save(path, optimize=True)
