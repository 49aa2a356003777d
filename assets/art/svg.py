"""Small helpers for writing the game's art as SVG documents.

Every picture is one `Svg`: a canvas of fixed pixel size that collects
gradients and filters under unique ids, plus shape helpers shared by all
sheets (rounded stars, glossy discs and pills). rsvg-convert renders them.
"""

import math

FONT = "Noto Sans CJK SC"  # the face baked as the game's font, so art and labels match

# The five star colours, as the particles of the board use them.
STAR_COLOURS = {
    1: (253, 234, 84),   # yellow
    2: (189, 77, 252),   # purple
    3: (253, 80, 126),   # pink-red
    4: (132, 226, 111),  # green
    5: (84, 203, 254),   # blue
}
GOLD = (255, 200, 40)
NIGHT_TOP = (18, 16, 64)
NIGHT_BOTTOM = (88, 38, 140)


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c[:3])


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    """f < 1 darkens towards black, f > 1 lightens towards white."""
    if f <= 1:
        return tuple(v * f for v in c)
    return mix(c, (255, 255, 255), f - 1)


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    """width x height pixels; `view` (w, h) draws in other units, scaled to fit."""

    def __init__(self, width, height, view=None):
        self.width, self.height = width, height
        self.view = view or (width, height)
        self.defs, self.body = [], []
        self.count = 0

    def new_id(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def add(self, *parts):
        self.body.extend(parts)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """stops: (offset, colour[, opacity]). Direction in box units unless user."""
        gid = self.new_id("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, _stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self.new_id("rg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                         % (gid, fmt(cx), fmt(cy), fmt(r), focus, units, _stops(stops)))
        return "url(#%s)" % gid

    def blur(self, deviation):
        fid = self.new_id("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(deviation)))
        return "url(#%s)" % fid

    def clip(self, shape):
        cid = self.new_id("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid

    def text(self, x, y, s, size, fill="#fff", stroke=None, stroke_width=0, anchor="middle",
             weight=700, extra=""):
        paint = ' paint-order="stroke" stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (
            stroke, fmt(stroke_width)) if stroke else ""
        return ('<text x="%s" y="%s" font-family="%s" font-weight="%d" font-size="%s" '
                'text-anchor="%s" fill="%s"%s %s>%s</text>'
                % (fmt(x), fmt(y), FONT, weight, fmt(size), anchor, fill, paint, extra, _escape(s)))

    def render(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs>%s</svg>\n'
                % (self.width, self.height, self.view[0], self.view[1], "".join(self.defs), "".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        opacity = s[2] if len(s) > 2 else 1
        out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(s[0]), hexc(s[1]), fmt(opacity)))
    return "".join(out)


def _escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# ---- shapes -----------------------------------------------------------------

def rounded_polygon(points, radius):
    """Path through `points` with every corner rounded by a quadratic curve
    that starts `radius` (or half the shorter edge) before the corner."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        l1 = math.dist(p0, p1)
        l2 = math.dist(p1, p2)
        r = min(radius, l1 / 2, l2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * r / l1, p1[1] + (p0[1] - p1[1]) * r / l1)
        b = (p1[0] + (p2[0] - p1[0]) * r / l2, p1[1] + (p2[1] - p1[1]) * r / l2)
        d.append("%s%s,%s Q%s,%s %s,%s" % ("M" if i == 0 else "L", fmt(a[0]), fmt(a[1]),
                                           fmt(p1[0]), fmt(p1[1]), fmt(b[0]), fmt(b[1])))
    return " ".join(d) + " Z"


def star_points(cx, cy, outer, inner, count=5, rotation=-90):
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_path(cx, cy, outer, inner_ratio=0.5, round_outer=None, count=5):
    """A five-pointed star with softly rounded points, centred so that its
    bounding box is centred on (cx, cy)."""
    inner = outer * inner_ratio
    # A star's points reach `outer` upwards but only outer*cos(36) downwards:
    # shift it so the shape sits in the middle of its box.
    dy = outer * (1 - math.cos(math.radians(36))) / 2
    pts = star_points(cx, cy + dy, outer, inner, count)
    return rounded_polygon(pts, round_outer if round_outer is not None else outer * 0.14)


def circle(cx, cy, r, attrs):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), attrs)


def rect(x, y, w, h, rx, attrs):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(rx), attrs)


def glossy_body(svg, shape_fn, box, colour, pressed=False, rim=True):
    """Draws a raised glossy button body. shape_fn(inset) returns an SVG
    element string (without attributes closing) for the body shrunk by
    `inset` pixels: a callable that takes (inset, attrs). box = (x, y, w, h)
    of the full body. Pressed bodies are darker and sit lower."""
    x, y, w, h = box
    base = shade(colour, 0.82) if pressed else colour
    drop = 3 if pressed else 0
    group = []
    # soft shadow under the button
    group.append('<g filter="%s" opacity="%s">%s</g>' % (
        svg.blur(3), "0.30" if pressed else "0.42",
        shape_fn(2, 'fill="#0a0520" transform="translate(0,7)"')))
    body = '<g transform="translate(0,%s)">' % fmt(drop)
    # darker edge, then the face
    body += shape_fn(0, 'fill="%s"' % hexc(shade(base, 0.55)))
    body += shape_fn(5, 'fill="%s"' % svg.linear([(0, shade(base, 1.28)), (0.55, base), (1, shade(base, 0.78))]))
    if rim:
        body += shape_fn(6.5, 'fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2.5"')
    # gloss over the upper half
    gloss_clip = svg.clip(shape_fn(7, ""))
    body += ('<g clip-path="%s"><ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/></g>'
             % (gloss_clip, fmt(x + w / 2), fmt(y + h * 0.16), fmt(w * 0.52), fmt(h * 0.42),
                svg.linear([(0, (255, 255, 255), 0.62), (1, (255, 255, 255), 0.0)])))
    body += "</g>"
    group.append(body)
    return "".join(group)


def disc_shape(cx, cy, r):
    return lambda inset, attrs: circle(cx, cy, r - inset, attrs)


def pill_shape(x, y, w, h, radius=None):
    def shape(inset, attrs):
        rr = (h / 2 if radius is None else radius) - inset
        return rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, max(rr, 1), attrs)
    return shape


def silhouette(svg, colour, opacity):
    """Filter that paints a shape's outline area in one colour (icon shadows)."""
    fid = svg.new_id("si")
    svg.defs.append('<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="140%%">'
                    '<feFlood flood-color="%s" flood-opacity="%s"/>'
                    '<feComposite in2="SourceAlpha" operator="in"/></filter>' % (fid, hexc(colour), fmt(opacity)))
    return "url(#%s)" % fid


def icon_layer(svg, markup, cx, cy, dark, pressed=False, shadow=3.5):
    """An icon with a dark drop shadow under it; pressed icons sit lower."""
    dy = 3 if pressed else 0
    sil = silhouette(svg, shade(dark, 0.7), 0.75)
    return ('<g transform="translate(%s,%s)" filter="%s" color="#ffffff">%s</g>'
            '<g transform="translate(%s,%s)" color="#ffffff"%s>%s</g>'
            % (fmt(cx), fmt(cy + dy + shadow), sil, markup, fmt(cx), fmt(cy + dy),
               ' opacity="0.92"' if pressed else "", markup))
