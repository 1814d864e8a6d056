"""Buttons with icons, the sign-in panel and the two UI layouts."""
import json
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageEnhance

from .draw import (Canvas, bezier, density, ellipse_mask, fill, font, linear, outline_layer, px, rgba, shade, soft,
                   text_image, thick_line)
from .pack import save_png

WHITE = (255, 255, 255, 255)


# -- icons: drawn white on a supersampled layer, cx/cy/r in final pixels -------------------
def icon_play(cv, layer, cx, cy, r):
    ImageDraw.Draw(layer).polygon(cv.pts([(cx - r * 0.55, cy - r * 0.75), (cx + r * 0.8, cy),
                                          (cx - r * 0.55, cy + r * 0.75)]), fill=WHITE)


def icon_pause(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    for dx in (-0.42, 0.42):
        d.rounded_rectangle(cv.sc(cx + dx * r - r * 0.2, cy - r * 0.7, cx + dx * r + r * 0.2, cy + r * 0.7),
                            r * 0.1 * cv.s, fill=WHITE)


def icon_clock(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.ellipse(cv.sc(cx - r * 0.8, cy - r * 0.7, cx + r * 0.8, cy + r * 0.9), outline=WHITE, width=int(r * 0.22 * cv.s))
    d.rectangle(cv.sc(cx - r * 0.18, cy - r * 1.05, cx + r * 0.18, cy - r * 0.75), fill=WHITE)
    thick_line(cv, layer, [(cx, cy + r * 0.1), (cx, cy - r * 0.4)], r * 0.18, WHITE)
    thick_line(cv, layer, [(cx, cy + r * 0.1), (cx + r * 0.35, cy + r * 0.3)], r * 0.18, WHITE)


def icon_leaf(cv, layer, cx, cy, r):
    pts = bezier((cx - r * 0.8, cy + r * 0.8), (cx - r * 0.9, cy - r * 0.6), (cx + r * 0.2, cy - r * 0.9),
                 (cx + r * 0.85, cy - r * 0.85), n=20) + \
        bezier((cx + r * 0.85, cy - r * 0.85), (cx + r * 0.8, cy + r * 0.1), (cx - r * 0.1, cy + r * 0.8),
               (cx - r * 0.8, cy + r * 0.8), n=20)
    ImageDraw.Draw(layer).polygon(cv.pts(pts), fill=WHITE)
    thick_line(cv, layer, [(cx - r * 0.85, cy + r * 0.85), (cx + r * 0.3, cy - r * 0.3)], r * 0.1, (0, 0, 0, 0))


def icon_replay(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.arc(cv.sc(cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), 40, 330, fill=WHITE, width=int(r * 0.24 * cv.s))
    a = math.radians(330)
    tx, ty = cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7
    d.polygon(cv.pts([(tx - r * 0.42, ty - r * 0.1), (tx + r * 0.3, ty - r * 0.3), (tx + r * 0.05, ty + r * 0.4)]),
              fill=WHITE)


def icon_home(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.polygon(cv.pts([(cx - r * 0.9, cy - r * 0.05), (cx, cy - r * 0.85), (cx + r * 0.9, cy - r * 0.05)]), fill=WHITE)
    d.rectangle(cv.sc(cx - r * 0.6, cy - r * 0.1, cx + r * 0.6, cy + r * 0.75), fill=WHITE)
    d.rectangle(cv.sc(cx - r * 0.18, cy + r * 0.25, cx + r * 0.18, cy + r * 0.75), fill=(0, 0, 0, 0))


def icon_trophy(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.pieslice(cv.sc(cx - r * 0.6, cy - r * 1.1, cx + r * 0.6, cy + r * 0.3), 0, 180, fill=WHITE)
    d.rectangle(cv.sc(cx - r * 0.6, cy - r * 0.8, cx + r * 0.6, cy - r * 0.4), fill=WHITE)
    for s in (-1, 1):
        d.arc(cv.sc(cx + s * r * 0.55 - r * 0.3, cy - r * 0.75, cx + s * r * 0.55 + r * 0.3, cy - r * 0.1),
              (-90 if s > 0 else 90), (90 if s > 0 else 270), fill=WHITE, width=int(r * 0.14 * cv.s))
    d.rectangle(cv.sc(cx - r * 0.12, cy + r * 0.2, cx + r * 0.12, cy + r * 0.55), fill=WHITE)
    d.rounded_rectangle(cv.sc(cx - r * 0.5, cy + r * 0.55, cx + r * 0.5, cy + r * 0.8), r * 0.08 * cv.s, fill=WHITE)


def icon_person(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.ellipse(cv.sc(cx - r * 0.35, cy - r * 0.85, cx + r * 0.35, cy - r * 0.15), fill=WHITE)
    d.pieslice(cv.sc(cx - r * 0.75, cy - r * 0.05, cx + r * 0.75, cy + r * 1.3), 180, 360, fill=WHITE)


def icon_speaker(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    d.polygon(cv.pts([(cx - r * 0.85, cy - r * 0.3), (cx - r * 0.45, cy - r * 0.3), (cx, cy - r * 0.75),
                      (cx, cy + r * 0.75), (cx - r * 0.45, cy + r * 0.3), (cx - r * 0.85, cy + r * 0.3)]), fill=WHITE)
    for k in (0.45, 0.8):
        d.arc(cv.sc(cx - r * k, cy - r * k, cx + r * k, cy + r * k), -50, 50, fill=WHITE, width=int(r * 0.14 * cv.s))


def icon_note(cv, layer, cx, cy, r):
    d = ImageDraw.Draw(layer)
    for x in (cx - r * 0.55, cx + r * 0.45):
        d.ellipse(cv.sc(x - r * 0.3, cy + r * 0.3, x + r * 0.3, cy + r * 0.75), fill=WHITE)
        d.rectangle(cv.sc(x + r * 0.18, cy - r * 0.7, x + r * 0.3, cy + r * 0.5), fill=WHITE)
    d.polygon(cv.pts([(cx - r * 0.37, cy - r * 0.7), (cx + r * 0.75, cy - r * 0.95), (cx + r * 0.75, cy - r * 0.65),
                      (cx - r * 0.37, cy - r * 0.4)]), fill=WHITE)


ICONS = {"play": icon_play, "pause": icon_pause, "clock": icon_clock, "leaf": icon_leaf, "replay": icon_replay,
         "home": icon_home, "trophy": icon_trophy, "person": icon_person, "speaker": icon_speaker, "note": icon_note}


def _body(cv, mask, colour, pressed):
    top, bottom = shade(colour, 1.35), shade(colour, 0.7)
    if pressed:
        top, bottom = shade(colour, 0.85), shade(colour, 0.6)
    x0, y0, x1, y1 = mask.getbbox()
    cv.paste(linear(mask.size, (0, y0), (0, y1), [(0, top), (0.55, colour if not pressed else shade(colour, 0.75)),
                                                  (1, bottom)], mask))
    if not pressed:
        gloss = Image.new("L", mask.size, 0)
        ImageDraw.Draw(gloss).rounded_rectangle((x0 + (x1 - x0) * 0.08, y0 + (y1 - y0) * 0.08, x1 - (x1 - x0) * 0.08,
                                                 y0 + (y1 - y0) * 0.45), (y1 - y0) * 0.2, fill=95)
        cv.paste(fill(mask.size, (255, 255, 255), ImageChops.multiply(soft(gloss, 2 * cv.s), mask)))


BIG_SIZE = (240, 76)
# One size for every big button's label; the longest ("CONTINUE") fits right of the icon with
# room to spare before the button's round end.
BIG_LABEL_PX = 24
BIG_LABEL_END = 22


def big_button(label, icon, colour, pressed=False):
    w, h = BIG_SIZE
    cv = Canvas(w, h, 3)
    dy = 3 if pressed else 0
    shadow = cv.new_mask()
    ImageDraw.Draw(shadow).rounded_rectangle(cv.sc(4, 8, w - 4, h - 2), 30 * cv.s, fill=255)
    cv.paste(fill(cv.size, (30, 20, 30, 150), soft(shadow, 1.5 * cv.s)))
    m = cv.new_mask()
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(4, 4 + dy, w - 4, h - 8 + dy), 30 * cv.s, fill=255)
    cv.paste(outline_layer(m, 2.5 * cv.s, (40, 25, 35, 255)))
    _body(cv, m, colour, pressed)
    ic = cv.new_layer()
    ICONS[icon](cv, ic, 38, 36 + dy, 17)
    shadow_ic = Image.new("RGBA", ic.size, (0, 0, 0, 0))
    shadow_ic.paste(fill(ic.size, (40, 25, 35, 150), ic.split()[3]), (0, int(2 * cv.s)))
    cv.paste(shadow_ic)
    cv.paste(ic)
    img = cv.result()
    t = text_image(label, font(BIG_LABEL_PX), WHITE, rgba(shade(colour, 0.45)), 3, (0, 2, (40, 25, 35, 140)))
    text_centre = px((60 + w - BIG_LABEL_END) / 2)
    ink = t.getchannel("A").getbbox()
    assert ink[2] - ink[0] <= px(w - BIG_LABEL_END - 60), label
    img.alpha_composite(t, (int(text_centre - t.width / 2), int(px(36 + dy) - t.height / 2)))
    return img


def round_button(icon, colour, pressed=False):
    s = 68
    cv = Canvas(s, s, 3)
    dy = 2 if pressed else 0
    sh = ellipse_mask(cv, s / 2, s / 2 + 3, 30, 30)
    cv.paste(fill(cv.size, (30, 20, 30, 140), soft(sh, 1.5 * cv.s)))
    m = ellipse_mask(cv, s / 2, s / 2 - 1 + dy, 29, 29)
    cv.paste(outline_layer(m, 2.5 * cv.s, (40, 25, 35, 255)))
    _body(cv, m, colour, pressed)
    ic = cv.new_layer()
    ICONS[icon](cv, ic, s / 2, s / 2 - 1 + dy, 16)
    cv.paste(ic)
    return cv.result()


def disabled(img, slash=False):
    """The dim look: greyed, darker, a little see-through; sound switches get a red slash."""
    grey = ImageEnhance.Color(img).enhance(0.1)
    grey = ImageEnhance.Brightness(grey).enhance(0.7)
    r, g, b, a = grey.split()
    grey = Image.merge("RGBA", (r, g, b, a.point(lambda v: v * 220 // 255)))
    if slash:
        w, h = img.width // density(), img.height // density()
        cv = Canvas(w, h, 3)
        thick_line(cv, cv.img, [(w * 0.25, h * 0.75), (w * 0.75, h * 0.25)], 6, (40, 25, 35, 255))
        thick_line(cv, cv.img, [(w * 0.25, h * 0.75), (w * 0.75, h * 0.25)], 3.6, (230, 40, 50, 255))
        grey = Image.alpha_composite(grey, cv.result())
    return grey


SIGNIN_SIZE = (330, 204)


def signin_panel():
    w, h = SIGNIN_SIZE
    cv = Canvas(w, h, 2)
    m = cv.new_mask()
    ImageDraw.Draw(m).rounded_rectangle(cv.sc(4, 4, w - 4, h - 4), 24 * cv.s, fill=255)
    cv.paste(outline_layer(m, 3 * cv.s, (60, 35, 20, 255)))
    cv.paste(linear(m.size, (0, 0), (0, h * cv.s), [(0, (255, 250, 230)), (1, (245, 215, 160))], m))
    img = cv.result()
    for i, line in enumerate(("Sign in to keep your best", "scores on the leaderboard!")):
        t = text_image(line, font(19), (90, 50, 30, 255))
        assert t.width <= px(w - 24), line
        img.alpha_composite(t, ((px(w) - t.width) // 2, px(16 + i * 28)))
    # Under the sign-in button: a tap on the board closes it.
    t = text_image("Tap the board to close", font(18), (130, 85, 50, 255))
    img.alpha_composite(t, ((px(w) - t.width) // 2, px(h - 14) - t.height))
    return img


BIG = {  # file stem: label, icon, colour
    "btn_play": ("CLASSIC", "play", (70, 185, 60)),
    "btn_arcade": ("ARCADE", "clock", (245, 140, 30)),
    "btn_zen": ("ZEN", "leaf", (40, 170, 180)),
    "btn_replay": ("REPLAY", "replay", (70, 185, 60)),
    "btn_return": ("MENU", "home", (150, 80, 200)),
    "btn_continue": ("CONTINUE", "play", (70, 185, 60)),
    "btn_signin": ("SIGN IN", "person", (60, 120, 230)),
}
ROUND = {
    "btn_pause": ("pause", (250, 190, 40), False),
    "btn_ranking": ("trophy", (240, 160, 30), False),
    "btn_login": ("person", (60, 120, 230), False),
    "btn_voice": ("speaker", (40, 170, 180), True),
    "btn_music": ("note", (230, 90, 150), True),
}


def build_pictures(res):
    for stem, (label, icon, colour) in BIG.items():
        _three(res, stem, big_button(label, icon, colour), big_button(label, icon, colour, True), False)
    for stem, (icon, colour, slash) in ROUND.items():
        _three(res, stem, round_button(icon, colour), round_button(icon, colour, True), slash)
    save_png(signin_panel(), os.path.join(res, "UI/signin_panel.png"))
    save_png(text_image("PAUSED", font(54), WHITE, (60, 30, 80, 255), 5, (3, 4, (20, 10, 30, 150))),
             os.path.join(res, "UI/paused.png"))


def _three(res, stem, normal, pressed, slash):
    save_png(normal, os.path.join(res, f"UI/{stem}.png"))
    save_png(pressed, os.path.join(res, f"UI/{stem}_p.png"))
    save_png(disabled(normal, slash), os.path.join(res, f"UI/{stem}_d.png"))


# -- layouts ---------------------------------------------------------------------------
def _widget(cls, name, tag, x, y, w, h, visible=True, z=0, **opts):
    o = {"name": name, "tag": tag, "x": x, "y": y, "width": w, "height": h, "anchorX": 0.5, "anchorY": 0.5,
         "scaleX": 1, "scaleY": 1, "rotation": 0, "zOrder": z, "visible": visible}
    o.update(opts)
    return {"classname": cls, "options": o, "children": []}


def button(name, tag, stem, x, y, visible, size=BIG_SIZE, z=1):
    return _widget("Button", name, tag, x, y, size[0], size[1], visible, z, touchEnabled=True,
                   normal=f"UI/{stem}.png", pressed=f"UI/{stem}_p.png", disabled=f"UI/{stem}_d.png")


def root(children, background="00000000"):
    return {"designWidth": 480, "designHeight": 800,
            "widgetTree": {"classname": "Layout", "options": {
                "name": "root", "tag": 1, "x": 0, "y": 0, "width": 480, "height": 800, "anchorX": 0, "anchorY": 0,
                "scaleX": 1, "scaleY": 1, "rotation": 0, "zOrder": 0, "visible": True, "touchEnabled": False,
                "backgroundColor": background, "swallowTouches": False}, "children": children}}


# Rows of the big buttons and of the round ones. Positions across are carried over in proportion
# to the visible width, so the round buttons stand far enough apart to keep a gap on the
# narrowest phones (360 points across: 101 * 0.75 = 76 > 68).
# The round row keeps clear above the cats' heads (the cowboy's hat reaches 243 points up at
# the tallest pose) at every shape.
BIG_ROWS = (542, 452, 362)
ROUND_ROW = 284
ROUND_COLUMNS = (139, 240, 341)


def main_layout(logo_size):
    small = (68, 68)
    top, middle, bottom = BIG_ROWS
    left, centre, right = ROUND_COLUMNS
    kids = [
        _widget("ImageView", "logo", 102, 240, 655, logo_size[0], logo_size[1], True, 0, image="UI/logo.png"),
        button("play", 201, "btn_play", 240, top, True),
        button("return", 202, "btn_return", 240, bottom, False),
        button("pause", 203, "btn_pause", 52, 756, False, small),
        button("replay", 204, "btn_replay", 240, middle, False),
        button("ranking", 206, "btn_ranking", right, ROUND_ROW, False, small),
        button("login", 207, "btn_login", right, ROUND_ROW, True, small),
        button("voice", 208, "btn_voice", left, ROUND_ROW, True, small),
        button("music", 209, "btn_music", centre, ROUND_ROW, True, small),
        # The guide's board covers the return button under it, which stays on the result screen,
        # and keeps above the round row and below the best score.
        _widget("ImageView", "signin_frame", 552, 240, 424, SIGNIN_SIZE[0], SIGNIN_SIZE[1], False, 5,
                image="UI/signin_panel.png", touchEnabled=False),
        button("signin_go", 210, "btn_signin", 240, 408, False, z=6),
        button("arcade", 211, "btn_arcade", 240, middle, True),
        button("zen", 212, "btn_zen", 240, bottom, True),
        _widget("TextBMFont", "time_left", 553, 240, 752, 120, 44, False, 2, font="fonts/70.fnt", text="1:30"),
        _widget("TextBMFont", "ready", 554, 240, 450, 80, 88, False, 2, font="fonts/160.fnt", text="3"),
    ]
    return root(kids)


def pause_layout():
    # The game greys itself while paused, so the overlay adds no shade of its own: the main
    # layout's return and sound buttons under it stay bright. The title rides on the continue
    # button (in its local space) so that both leave together when the countdown starts.
    title = _widget("ImageView", "paused", 3, BIG_SIZE[0] / 2, 184, 260, 70, True, 1, image="UI/paused.png", touchEnabled=False)
    resume = button("continue", 205, "btn_continue", 240, BIG_ROWS[1], True, z=2)
    resume["children"].append(title)
    return root([resume])


def build_layouts(res, logo_size):
    for name, doc in (("MelonadeUi_Main", main_layout(logo_size)), ("MelonadeUi_Pause", pause_layout())):
        path = os.path.join(res, f"UI/{name}.ExportJson")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
