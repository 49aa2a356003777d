"""The image files: backgrounds, logo, panels, the colour picker, the coin
and the two rule pictures of the pause panel."""

import math
import random

import stars_atlas
from PIL import ImageFont
from svg import (GOLD, NIGHT_BOTTOM, NIGHT_TOP, STAR_COLOURS, Svg, circle, fmt, hexc, mix, rect, shade,
                 star_path)

FONT_FILE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"  # the face svg.FONT names
FONT_INDEX = 2  # Noto Sans CJK SC Bold in that collection
PANEL = (46, 28, 102)
PANEL_RIM = (190, 168, 255)


def sky_gradient(svg):
    return svg.linear([(0, NIGHT_TOP), (0.55, mix(NIGHT_TOP, NIGHT_BOTTOM, 0.55)), (1, NIGHT_BOTTOM)])


def bg_menu():
    w, h = 1000, 2000
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, 0, 'fill="%s"' % sky_gradient(svg)))
    # soft glows: large and blurred, so stretching them never shows
    for cx, cy, rx, ry, colour, opacity in ((220, 520, 420, 300, (90, 110, 255), 0.22),
                                            (820, 1150, 460, 360, (230, 90, 200), 0.16),
                                            (300, 1700, 520, 300, (150, 80, 255), 0.2)):
        glow = svg.radial([(0, colour, opacity), (1, colour, 0)])
        svg.add('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s"/>' % (cx, cy, rx, ry, glow))
    rng = random.Random(20240601)
    dots = []
    for _ in range(300):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.choice((0.9, 1.2, 1.5, 1.9, 2.4))
        dots.append(circle(x, y, r, 'fill="#ffffff" fill-opacity="%s"' % fmt(rng.uniform(0.25, 0.85))))
    svg.add("".join(dots))
    glint = svg.radial([(0, (255, 255, 255), 0.9), (1, (255, 255, 255), 0)])
    for _ in range(16):  # a few twinkles with small crosses of light
        x, y = rng.uniform(30, w - 30), rng.uniform(30, h - 30)
        s = rng.uniform(7, 13)
        svg.add(circle(x, y, s * 0.9, 'fill="%s"' % glint))
        svg.add('<path d="M%s,%s L%s,%s M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.6" '
                'stroke-linecap="round"/>' % (fmt(x - s), fmt(y), fmt(x + s), fmt(y), fmt(x), fmt(y - s), fmt(x), fmt(y + s)))
    return svg.render()


def bg_shine():
    size = 1000
    c = size / 2
    svg = Svg(size, size)
    fade = svg.radial([(0, (255, 246, 210), 0.85), (0.45, (255, 236, 170), 0.35), (1, (255, 236, 170), 0)],
                      cx=c, cy=c, r=c, user=True)
    rays = []
    count = 16
    for i in range(count):
        a0 = math.radians(i * 360 / count - 5)
        a1 = math.radians(i * 360 / count + 5)
        rays.append("M%s,%s L%s,%s L%s,%s Z" % (fmt(c), fmt(c), fmt(c + c * math.cos(a0)), fmt(c + c * math.sin(a0)),
                                               fmt(c + c * math.cos(a1)), fmt(c + c * math.sin(a1))))
    svg.add('<path d="%s" fill="%s"/>' % (" ".join(rays), fade))
    core = svg.radial([(0, (255, 255, 240), 0.6), (1, (255, 255, 240), 0)], cx=c, cy=c, r=c * 0.4, user=True)
    svg.add(circle(c, c, c * 0.4, 'fill="%s"' % core))
    return svg.render()


def f_logo():
    w, h = 760, 300
    svg = Svg(w, h)
    fill = svg.linear([(0, (255, 250, 190)), (0.45, (255, 212, 64)), (1, (246, 140, 30))])
    size = 184
    base_y = 218
    # a deep outline and a shadow make the gold read on the night sky
    svg.add(svg.text(w / 2, base_y + 10, "Lumora", size, fill=hexc((36, 10, 70)), stroke=hexc((36, 10, 70)),
                     stroke_width=30, extra='opacity="0.55"'))
    svg.add(svg.text(w / 2, base_y, "Lumora", size, fill=hexc((84, 30, 140)), stroke=hexc((84, 30, 140)),
                     stroke_width=26))
    svg.add(svg.text(w / 2, base_y, "Lumora", size, fill=fill, stroke="#fff6d8", stroke_width=5))
    # a small star shines in the hole of the "o"
    ox, oy = o_centre(w / 2, base_y, size)
    svg.add('<path d="%s" fill="#fff3b0" stroke="%s" stroke-width="2.5"/>' % (
        star_path(ox, oy, size * 0.12, 0.48, size * 0.015), hexc((204, 120, 20))))
    # stars flying round the name
    for cx, cy, r, kind in ((96, 58, 32, 1), (684, 64, 26, 5), (636, 262, 18, 3), (118, 262, 14, 4)):
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            star_path(cx, cy, r, 0.5, r * 0.16), hexc(STAR_COLOURS[kind]), hexc(shade(STAR_COLOURS[kind], 0.5))))
        svg.add(circle(cx - r * 0.25, cy - r * 0.2, r * 0.13, 'fill="#ffffff" fill-opacity="0.85"'))
    return svg.render()


def o_centre(centre_x, base_y, size):
    """Centre of the "o" of "Lumora" set centred at centre_x in the art's font."""
    try:
        face = ImageFont.truetype(FONT_FILE, int(size), index=FONT_INDEX)
        left = centre_x - face.getlength("Lumora") / 2
        x = left + face.getlength("Lum") + face.getlength("o") / 2
        bbox = face.getbbox("o", anchor="ls")
        return x, base_y + (bbox[1] + bbox[3]) / 2
    except OSError:  # without the face the star still sits about right
        return centre_x + size * 0.24, base_y - size * 0.27


def panel(svg, x, y, w, h, radius):
    """The dialogs' panel: deep violet, a light rim and a darker edge."""
    body = svg.linear([(0, shade(PANEL, 1.25)), (1, shade(PANEL, 0.8))])
    out = [rect(x, y, w, h, radius, 'fill="%s"' % hexc(shade(PANEL, 0.45))),
           rect(x + 5, y + 5, w - 10, h - 10, radius - 4, 'fill="%s"' % body),
           rect(x + 9, y + 9, w - 18, h - 18, radius - 7,
                'fill="none" stroke="%s" stroke-opacity="0.7" stroke-width="3"' % hexc(PANEL_RIM))]
    shine = svg.linear([(0, (255, 255, 255), 0.18), (1, (255, 255, 255), 0)])
    out.append(rect(x + 12, y + 12, w - 24, min(h * 0.4, 140), radius - 9, 'fill="%s"' % shine))
    return "".join(out)


def corner_sparkles(svg, w, inset):
    """Gold sparkles in the two upper corners, as on every dialog."""
    for cx, cy, r in ((inset, inset, 22), (w - inset, inset, 22), (inset + 54, inset - 26, 11),
                      (w - inset - 54, inset - 26, 11)):
        svg.add('<path d="%s" fill="%s"/>' % (star_path(cx, cy, r, 0.42, r * 0.1), hexc(GOLD)))


def bg_pop():
    svg = Svg(960, 480)
    svg.add(panel(svg, 2, 2, 956, 476, 56))
    corner_sparkles(svg, 960, 80)
    return svg.render()


def bg_win():
    w, h = 900, 760
    svg = Svg(w, h)
    svg.add(panel(svg, 2, 2, w - 4, h - 4, 64))
    corner_sparkles(svg, w, 86)  # they frame the title
    return svg.render()


def bg_set():
    """A quarter disc with its corner at the lower left: the settings panel.
    Lighter than the dialogs, because the game draws it see-through."""
    size = 440
    svg = Svg(size, size)
    r = size - 4
    body = svg.radial([(0, (132, 96, 226)), (0.7, (92, 60, 184)), (1, (64, 38, 142))], cx=0, cy=size, r=r, user=True)
    edge = "M0,%s L0,%s A%s,%s 0 0 1 %s,%s Z" % (size, size - r, r, r, r, size)
    inner = "M0,%s L0,%s A%s,%s 0 0 1 %s,%s Z" % (size, size - r + 6, r - 6, r - 6, r - 6, size)
    svg.add('<path d="%s" fill="%s"/>' % (edge, hexc((40, 20, 96))))
    svg.add('<path d="%s" fill="%s"/>' % (inner, body))
    svg.add('<path d="M0,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-opacity="0.85" stroke-width="4"/>'
            % (size - r + 11, r - 11, r - 11, r - 11, size, hexc(GOLD)))
    # a faint inner ring that the three buttons stand on
    svg.add('<path d="M0,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="#ffffff" stroke-opacity="0.16" stroke-width="60"/>'
            % (size - 330, 330, 330, 330, size))
    return svg.render()


def bg_paint():
    w, h = 880, 160
    svg = Svg(w, h)
    svg.add(panel(svg, 2, 2, w - 4, h - 4, 48))
    return svg.render()


def delta():
    w, h = 60, 40
    svg = Svg(w, h)
    svg.add('<path d="M3,2 L57,2 L30,38 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            % (hexc(shade(PANEL, 1.05)), hexc(PANEL_RIM)))
    return svg.render()


def coin():
    s = 90
    c = s / 2
    svg = Svg(s, s)
    face = svg.radial([(0, (255, 244, 170)), (0.6, (255, 204, 50)), (1, (228, 140, 16))], cx=0.4, cy=0.35, r=0.7)
    svg.add(circle(c, c, 43, 'fill="%s"' % hexc((170, 96, 8))))
    svg.add(circle(c, c - 1, 40, 'fill="%s"' % face))
    svg.add(circle(c, c - 1, 31, 'fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.8"' % hexc((206, 124, 12))))
    svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
        star_path(c, c - 1, 22, 0.48, 3), hexc((255, 236, 120)), hexc((196, 116, 10))))
    gloss = svg.linear([(0, (255, 255, 255), 0.6), (1, (255, 255, 255), 0)])
    svg.add('<ellipse cx="%s" cy="%s" rx="28" ry="16" fill="%s"/>' % (fmt(c - 4), fmt(c - 20), gloss))
    return svg.render()


def rule_picture(connected):
    """A piece of board, three columns by two rows: a group of three pink
    stars that touch side by side, or two that only meet at a corner; a
    badge below says yes or no. Drawn in 300 units, baked at 220 pixels: the
    pause panel stacks the picture's height into its list of rules and items,
    which has to end above the buttons on a tablet."""
    s = 300
    svg = Svg(260, 260, view=(s, s))
    svg.add(rect(4, 4, s - 8, s - 8, 36, 'fill="%s" fill-opacity="0.85" stroke="%s" stroke-width="4" stroke-opacity="0.7"'
                 % (hexc(shade(PANEL, 0.9)), hexc(PANEL_RIM))))
    grid = ((3, 3, 5), (4, 3, 1)) if connected else ((3, 5, 4), (1, 3, 2))
    group = {(0, 0), (0, 1), (1, 1)} if connected else {(0, 0), (1, 1)}
    pitch, left, top = 86, 64, 66
    if connected:  # a glow joins the stars of the group
        path = "M%s,%s L%s,%s L%s,%s" % (left, top, left + pitch, top, left + pitch, top + pitch)
        svg.add('<path d="%s" fill="none" stroke="#fff6c0" stroke-opacity="0.9" stroke-width="30" '
                'stroke-linecap="round" stroke-linejoin="round" filter="%s"/>' % (path, svg.blur(6)))
    for row, kinds in enumerate(grid):
        for col, kind in enumerate(kinds):
            cx, cy = left + col * pitch, top + row * pitch
            scale = 0.72
            opacity = "1" if (row, col) in group else "0.5"
            svg.add('<g opacity="%s" transform="translate(%s,%s) scale(%s)">%s</g>' % (
                opacity, fmt(cx - 60 * scale), fmt(cy - 60 * scale), fmt(scale), stars_atlas.star_markup(svg, kind)))
    bx, by = s / 2, 246
    if connected:
        svg.add(circle(bx, by, 32, 'fill="#4cc85c" stroke="#ffffff" stroke-width="5"'))
        svg.add('<path d="M%s,%s l10,11 l19,-23" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % (fmt(bx - 15), fmt(by + 1)))
    else:
        svg.add(circle(bx, by, 32, 'fill="#f04e60" stroke="#ffffff" stroke-width="5"'))
        svg.add('<path d="M%s,%s l24,24 M%s,%s l-24,24" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
                % (fmt(bx - 12), fmt(by - 12), fmt(bx + 12), fmt(by - 12)))
    return svg.render()


def drawings():
    return {
        "bg_menu.png": bg_menu(),
        "bg_shine.png": bg_shine(),
        "f_logo.png": f_logo(),
        "bg_pop.png": bg_pop(),
        "bg_win.png": bg_win(),
        "bg_set.png": bg_set(),
        "bg_paint.png": bg_paint(),
        "delta.png": delta(),
        "coin.png": coin(),
        "connected.png": rule_picture(True),
        "dis_connected.png": rule_picture(False),
    }
