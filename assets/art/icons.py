"""Button icons, each drawn centred on (0, 0) in a box of `s` pixels.

White ("currentColor") by default; `dark` is the button's deep shade for
cut-outs. Multi-coloured icons (bomb, brush, trophy) set their own colours.
"""

import math

from svg import STAR_COLOURS, fmt, hexc, rounded_polygon, shade, star_path


def _pts(s, pts):
    return [(x * s, y * s) for x, y in pts]


def _poly(s, pts, r, attrs='fill="currentColor"'):
    return '<path d="%s" %s/>' % (rounded_polygon(_pts(s, pts), r * s), attrs)


def _stroke(s, width):
    return 'fill="none" stroke="currentColor" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % fmt(width * s)


def pause(s, dark):
    return (_poly(s, [(-.27, -.31), (-.07, -.31), (-.07, .31), (-.27, .31)], .06) +
            _poly(s, [(.07, -.31), (.27, -.31), (.27, .31), (.07, .31)], .06))


def play(s, dark):
    return _poly(s, [(-.22, -.33), (.36, 0), (-.22, .33)], .08)


def tick(s, dark):
    return '<path d="M%s,%s L%s,%s L%s,%s" %s/>' % (
        fmt(-.3 * s), fmt(.02 * s), fmt(-.08 * s), fmt(.24 * s), fmt(.32 * s), fmt(-.24 * s), _stroke(s, .17))


def cross(s, dark):
    a = .24 * s
    return '<path d="M%s,%s L%s,%s M%s,%s L%s,%s" %s/>' % (
        fmt(-a), fmt(-a), fmt(a), fmt(a), fmt(a), fmt(-a), fmt(-a), fmt(a), _stroke(s, .17))


def arrow_right(s, dark):
    return _poly(s, [(-.34, -.11), (.0, -.11), (.0, -.32), (.37, 0), (.0, .32), (.0, .11), (-.34, .11)], .05)


def house(s, dark):
    body = _poly(s, [(0, -.38), (.42, .0), (.29, .0), (.29, .34), (-.29, .34), (-.29, .0), (-.42, .0)], .05)
    door = _poly(s, [(-.09, .1), (.09, .1), (.09, .34), (-.09, .34)], .03, 'fill="%s"' % hexc(dark))
    return body + door


def _arc(cx, cy, r, a0, a1):
    """Arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s,%s A%s,%s 0 %d 1 %s,%s" % (fmt(x0), fmt(y0), fmt(r), fmt(r), large, fmt(x1), fmt(y1))


def _arrow_head(x, y, dx, dy, length, half_width):
    nx, ny = -dy, dx
    pts = [(x + dx * length, y + dy * length), (x + nx * half_width, y + ny * half_width),
           (x - nx * half_width, y - ny * half_width)]
    return '<path d="%s" fill="currentColor"/>' % rounded_polygon(pts, length * 0.18)


def replay(s, dark):
    r = .27 * s
    a0, a1 = -20, 250
    out = '<path d="%s" %s/>' % (_arc(0, 0, r, a0, a1), _stroke(s, .13))
    t = math.radians(a1)
    ex, ey = r * math.cos(t), r * math.sin(t)
    dx, dy = -math.sin(t), math.cos(t)  # clockwise tangent
    return out + _arrow_head(ex - dx * .02 * s, ey - dy * .02 * s, dx, dy, .2 * s, .18 * s)


def undo(s, dark):
    """A return arrow: up from the lower right, round the bend, to the left."""
    path = "M%s,%s L%s,%s A%s,%s 0 0 0 %s,%s L%s,%s" % (
        fmt(.26 * s), fmt(.3 * s), fmt(.26 * s), fmt(.04 * s), fmt(.2 * s), fmt(.2 * s),
        fmt(.06 * s), fmt(-.16 * s), fmt(-.1 * s), fmt(-.16 * s))
    return '<path d="%s" %s/>' % (path, _stroke(s, .13)) + _arrow_head(-.1 * s, -.16 * s, -1, 0, .22 * s, .2 * s)


def trophy(s, dark):
    gold, deep = (255, 214, 72), (196, 120, 10)
    cup = ("M%s,%s L%s,%s C%s,%s %s,%s 0,%s C%s,%s %s,%s %s,%s Z" %
           (fmt(-.25 * s), fmt(-.34 * s), fmt(.25 * s), fmt(-.34 * s),
            fmt(.25 * s), fmt(.02 * s), fmt(.13 * s), fmt(.12 * s), fmt(.13 * s),
            fmt(-.13 * s), fmt(.12 * s), fmt(-.25 * s), fmt(.02 * s), fmt(-.25 * s), fmt(-.34 * s)))
    handles = '<path d="%s %s" fill="none" stroke="%s" stroke-width="%s"/>' % (
        _arc(-.25 * s, -.16 * s, .11 * s, 90, 270).replace("A", "A"),
        _arc(.25 * s, -.16 * s, .11 * s, 270, 450), hexc(gold), fmt(.07 * s))
    stem = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
        fmt(-.05 * s), fmt(.12 * s), fmt(.1 * s), fmt(.12 * s), hexc(gold))
    base = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        fmt(-.2 * s), fmt(.23 * s), fmt(.4 * s), fmt(.12 * s), fmt(.03 * s), hexc(gold), hexc(deep), fmt(.02 * s))
    star = '<path d="%s" fill="#ffffff"/>' % star_path(0, -.14 * s, .11 * s, 0.45, .01 * s)
    return (handles + stem + base +
            '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (cup, hexc(gold), hexc(deep), fmt(.02 * s)) + star)


def speaker(s, dark, on=True):
    body = _poly(s, [(-.36, -.12), (-.2, -.12), (.02, -.32), (.02, .32), (-.2, .12), (-.36, .12)], .04)
    if on:
        waves = '<path d="%s %s" %s/>' % (_arc(.04 * s, 0, .17 * s, -45, 45), _arc(.04 * s, 0, .31 * s, -45, 45),
                                          _stroke(s, .08))
        return body + waves
    a = .1 * s
    cx = .24 * s
    return body + '<path d="M%s,%s L%s,%s M%s,%s L%s,%s" %s/>' % (
        fmt(cx - a), fmt(-a), fmt(cx + a), fmt(a), fmt(cx + a), fmt(-a), fmt(cx - a), fmt(a), _stroke(s, .09))


def gear(s, dark):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) + 360 / (teeth * 8))
        r = .38 if (i // 2) % 2 == 0 else .28
        pts.append((r * math.cos(a), r * math.sin(a)))
    return _poly(s, pts, .025) + '<circle cx="0" cy="0" r="%s" fill="%s"/>' % (fmt(.12 * s), hexc(dark))


def chevron_down_left(s, dark):
    """Slide-away arrow of the settings panel's hide button."""
    return ('<path d="M%s,%s L%s,%s L%s,%s M%s,%s L%s,%s" %s/>' % (
        fmt(-.2 * s), fmt(-.2 * s), fmt(-.2 * s), fmt(.2 * s), fmt(.2 * s), fmt(.2 * s),
        fmt(-.18 * s), fmt(.18 * s), fmt(.3 * s), fmt(-.3 * s), _stroke(s, .14)))


def dots(s, dark):
    out = []
    for i in range(3):
        for j in range(3):
            out.append('<circle cx="%s" cy="%s" r="%s" fill="currentColor"/>' % (
                fmt((i - 1) * .27 * s), fmt((j - 1) * .27 * s), fmt(.085 * s)))
    return "".join(out)


def tiles(s, dark):
    """The stage list: four level tiles, each with a star cut into it."""
    out = []
    for i in range(2):
        for j in range(2):
            x, y = (i - .5) * .36 * s, (j - .5) * .36 * s
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="currentColor"/>' % (
                fmt(x - .15 * s), fmt(y - .15 * s), fmt(.3 * s), fmt(.3 * s), fmt(.06 * s)))
            out.append('<path d="%s" fill="%s"/>' % (star_path(x, y, .09 * s, 0.45, .01 * s), hexc(dark)))
    return "".join(out)


def bomb(s, dark):
    body_c = (46, 44, 84)
    out = ['<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="#1a1834" stroke-width="%s"/>' % (
        fmt(-.05 * s), fmt(.07 * s), fmt(.29 * s), hexc(body_c), fmt(.02 * s))]
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" fill-opacity="0.45" transform="rotate(-35 %s %s)"/>' % (
        fmt(-.15 * s), fmt(-.04 * s), fmt(.09 * s), fmt(.05 * s), fmt(-.15 * s), fmt(-.04 * s)))
    out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#8c8ca8" transform="rotate(40 %s %s)"/>' % (
        fmt(.06 * s), fmt(-.27 * s), fmt(.15 * s), fmt(.11 * s), fmt(.02 * s), fmt(.135 * s), fmt(-.215 * s)))
    out.append('<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="#e9d7b0" stroke-width="%s" stroke-linecap="round"/>' % (
        fmt(.17 * s), fmt(-.27 * s), fmt(.22 * s), fmt(-.38 * s), fmt(.3 * s), fmt(-.36 * s), fmt(.33 * s), fmt(-.31 * s),
        fmt(.035 * s)))
    out.append('<path d="%s" fill="#ffe45c" stroke="#ff8a1c" stroke-width="%s"/>' % (
        star_path(.35 * s, -.32 * s, .12 * s, 0.42, .01 * s), fmt(.015 * s)))
    return "".join(out)


def brush(s, dark):
    colours = [STAR_COLOURS[k] for k in (3, 1, 4, 5, 2)]
    band = "".join('<stop offset="%s" stop-color="%s"/><stop offset="%s" stop-color="%s"/>' % (
        fmt(i / 5), hexc(c), fmt((i + 1) / 5), hexc(c)) for i, c in enumerate(colours))
    gid = "brushband%d" % int(s)
    defs = '<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient></defs>' % (gid, band)
    u = s
    parts = [
        # handle, ferrule and bristles along +x, then turned so the tip points down-left
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#b8743a" stroke="#6e3f16" stroke-width="%s"/>' % (
            fmt(-.02 * u), fmt(-.07 * u), fmt(.46 * u), fmt(.14 * u), fmt(.07 * u), fmt(.02 * u)),
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#dfe3ef" stroke="#7d8199" stroke-width="%s"/>' % (
            fmt(-.16 * u), fmt(-.1 * u), fmt(.16 * u), fmt(.2 * u), fmt(.03 * u), fmt(.02 * u)),
        '<path d="M%s,%s C%s,%s %s,%s %s,0 C%s,%s %s,%s %s,%s Z" fill="url(#%s)" stroke="#5a2a6a" stroke-width="%s"/>' % (
            fmt(-.16 * u), fmt(-.1 * u), fmt(-.3 * u), fmt(-.12 * u), fmt(-.4 * u), fmt(-.06 * u), fmt(-.46 * u),
            fmt(-.4 * u), fmt(.06 * u), fmt(-.3 * u), fmt(.12 * u), fmt(-.16 * u), fmt(.1 * u), gid, fmt(.02 * u)),
    ]
    return defs + '<g transform="rotate(-45)">%s</g>' % "".join(parts)


def cart(s, dark):
    basket = _poly(s, [(-.3, -.2), (.38, -.2), (.28, .1), (-.22, .1)], .04)
    handle = '<path d="M%s,%s L%s,%s L%s,%s" %s/>' % (
        fmt(-.42 * s), fmt(-.32 * s), fmt(-.32 * s), fmt(-.3 * s), fmt(-.2 * s), fmt(.16 * s), _stroke(s, .07))
    rail = '<path d="M%s,%s L%s,%s" %s/>' % (fmt(-.2 * s), fmt(.18 * s), fmt(.3 * s), fmt(.18 * s), _stroke(s, .06))
    wheels = "".join('<circle cx="%s" cy="%s" r="%s" fill="currentColor"/>' % (fmt(x * s), fmt(.3 * s), fmt(.07 * s))
                     for x in (-.13, .22))
    slots = "".join('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        fmt(x * s), fmt(-.13 * s), fmt((x - .02) * s), fmt(.03 * s), hexc(dark), fmt(.04 * s)) for x in (-.1, .06, .22))
    return basket + slots + handle + rail + wheels


def footprints(s, dark):
    def foot(x, y, flip):
        f = -1 if flip else 1
        sole = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="currentColor"/>' % (
            fmt(x * s), fmt(y * s), fmt(.09 * s), fmt(.15 * s))
        heel = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="currentColor"/>' % (
            fmt(x * s), fmt((y + .22) * s), fmt(.07 * s), fmt(.065 * s))
        toes = "".join('<circle cx="%s" cy="%s" r="%s" fill="currentColor"/>' % (
            fmt((x + f * dx) * s), fmt((y + dy) * s), fmt(r * s))
            for dx, dy, r in ((-.07, -.2, .035), (-.01, -.23, .033), (.05, -.21, .03), (.09, -.16, .027)))
        return sole + heel + toes
    return ('<g transform="rotate(-12)">' + foot(-.15, .02, True) + foot(.15, -.12, False) + '</g>')


def stopwatch(s, dark):
    ring = '<circle cx="0" cy="%s" r="%s" %s/>' % (fmt(.06 * s), fmt(.3 * s), _stroke(s, .09))
    crown = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="currentColor"/>' % (
        fmt(-.07 * s), fmt(-.38 * s), fmt(.14 * s), fmt(.1 * s), fmt(.03 * s))
    stem = '<rect x="%s" y="%s" width="%s" height="%s" fill="currentColor"/>' % (
        fmt(-.03 * s), fmt(-.3 * s), fmt(.06 * s), fmt(.08 * s))
    hand = '<path d="M0,%s L0,%s L%s,%s" %s/>' % (fmt(.06 * s), fmt(-.12 * s), fmt(.11 * s), fmt(.14 * s),
                                                  _stroke(s, .07))
    return ring + crown + stem + hand


def bullseye(s, dark):
    return ('<circle cx="0" cy="0" r="%s" %s/>' % (fmt(.33 * s), _stroke(s, .08)) +
            '<circle cx="0" cy="0" r="%s" %s/>' % (fmt(.19 * s), _stroke(s, .08)) +
            '<path d="%s" fill="currentColor"/>' % star_path(0, 0, .11 * s, 0.45, .01 * s))


def flag(s, dark):
    hill = '<path d="M%s,%s Q0,%s %s,%s Z" fill="currentColor"/>' % (
        fmt(-.42 * s), fmt(.38 * s), fmt(.08 * s), fmt(.42 * s), fmt(.38 * s))
    pole = '<path d="M%s,%s L%s,%s" %s/>' % (fmt(-.06 * s), fmt(.22 * s), fmt(-.06 * s), fmt(-.4 * s), _stroke(s, .06))
    cloth = '<path d="M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" fill="currentColor"/>' % (
        fmt(-.04 * s), fmt(-.4 * s), fmt(.1 * s), fmt(-.46 * s), fmt(.2 * s), fmt(-.32 * s), fmt(.36 * s),
        fmt(-.38 * s), fmt(.3 * s), fmt(-.26 * s), fmt(.14 * s), fmt(-.16 * s), fmt(-.04 * s), fmt(-.2 * s))
    star = '<path d="%s" fill="%s"/>' % (star_path(.12 * s, -.3 * s, .055 * s, 0.45, .005 * s), hexc(dark))
    return hill + pole + cloth + star


def clock(s, dark):
    return ('<circle cx="0" cy="0" r="%s" %s/>' % (fmt(.32 * s), _stroke(s, .09)) +
            '<path d="M0,%s L0,0 L%s,%s" %s/>' % (fmt(-.19 * s), fmt(.14 * s), fmt(.08 * s), _stroke(s, .08)))


def step_back(s, dark):
    """Undo: a half turn over the top, ending in a head that points back down
    on the left (the replay arrow runs the other way round)."""
    r = .25 * s
    a0, a1 = 180, 385  # clockwise on screen from the left end, over the top, to the lower right
    out = '<path d="%s" %s/>' % (_arc(0, .05 * s, r, a0, a1), _stroke(s, .13))
    t = math.radians(a0)
    ex, ey = r * math.cos(t), .05 * s + r * math.sin(t)
    return out + _arrow_head(ex, ey - .02 * s, 0, 1, .22 * s, .2 * s)


def bulb(s, dark, on=True):
    """The hint: a light bulb, with rays while hints are on."""
    glass = '<circle cx="0" cy="%s" r="%s" fill="currentColor"/>' % (fmt(-.08 * s), fmt(.21 * s))
    neck = _poly(s, [(-.13, .04), (.13, .04), (.1, .2), (-.1, .2)], .03)
    base = ''.join('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="currentColor"/>' % (
        fmt(-w * s), fmt(y * s), fmt(2 * w * s), fmt(.055 * s), fmt(.025 * s)) for y, w in ((.23, .1), (.31, .07)))
    filament = '<path d="M%s,%s L%s,%s L%s,%s L%s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (
        fmt(-.07 * s), fmt(.1 * s), fmt(-.05 * s), fmt(-.08 * s), fmt(.05 * s), fmt(-.08 * s), fmt(.07 * s), fmt(.1 * s),
        hexc(dark), fmt(.035 * s))
    out = glass + neck + base + filament
    if on:
        rays = []
        for angle in (-150, -110, -70, -30, 10, 170):
            t = math.radians(angle)
            rays.append('M%s,%s L%s,%s' % (fmt(.3 * s * math.cos(t)), fmt(-.08 * s + .3 * s * math.sin(t)),
                                            fmt(.41 * s * math.cos(t)), fmt(-.08 * s + .41 * s * math.sin(t))))
        out += '<path d="%s" %s/>' % (" ".join(rays), _stroke(s, .06))
    return out
