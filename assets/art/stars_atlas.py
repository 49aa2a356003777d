"""The star tiles (star1..star5, 120 x 120) and the white burst particle.

Each colour also carries its own white mark (dot, diamond, heart, leaf,
drop) so the colours can be told apart without seeing the hue.
"""

from svg import STAR_COLOURS, Svg, circle, fmt, hexc, shade, star_path

SIZE = 120

MARKS = {
    1: '<circle cx="0" cy="0" r="10.5"/>',
    2: '<path d="M0,-15 L11.5,0 L0,15 L-11.5,0 Z" stroke-linejoin="round"/>',
    3: '<path d="M0,12 C-15,2 -17,-8 -10,-12.5 C-5,-15.5 -1,-12.5 0,-8.5 '
       'C1,-12.5 5,-15.5 10,-12.5 C17,-8 15,2 0,12 Z"/>',
    4: '<path d="M-12,11 C-13,-3 -2,-13 13,-12 C14,2 3,13 -12,11 Z"/>',
    5: '<path d="M0,-15 C5,-8 11,-1 11,4.5 A11,11 0 0 1 -11,4.5 C-11,-1 -5,-8 0,-15 Z"/>',
}
# The vein of the leaf, drawn over its white fill.
LEAF_VEIN = '<path d="M-9,8 C-3,1 3,-4 9,-8" fill="none" stroke-width="2.2" stroke-linecap="round"/>'


def star_markup(svg, kind):
    """The star of colour `kind` in a 120 x 120 box, as markup for `svg`."""
    colour = STAR_COLOURS[kind]
    parts = []
    c = SIZE / 2
    outer = 64
    edge = shade(colour, 0.5)
    face = svg.radial([(0, shade(colour, 1.45)), (0.55, colour), (1, shade(colour, 0.72))],
                      cx=0.42, cy=0.36, r=0.7)
    parts.append('<path d="%s" fill="%s"/>' % (star_path(c, c, outer, 0.53, 13), hexc(edge)))
    parts.append('<path d="%s" fill="%s"/>' % (star_path(c, c, outer - 4.5, 0.53, 11), face))
    # a soft inner bevel makes the star look raised
    parts.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>'
            % star_path(c, c, outer - 7, 0.53, 10))
    gloss_clip = svg.clip('<path d="%s"/>' % star_path(c, c, outer - 6, 0.53, 10))
    gloss = svg.linear([(0, (255, 255, 255), 0.75), (1, (255, 255, 255), 0.0)])
    parts.append('<g clip-path="%s"><ellipse cx="%s" cy="%s" rx="40" ry="26" fill="%s"/></g>'
            % (gloss_clip, fmt(c - 6), fmt(c - 20), gloss))
    # the mark: white with a dark line so it reads on the light yellow too
    mark = MARKS[kind] + (LEAF_VEIN if kind == 4 else "")
    parts.append('<g transform="translate(%s,%s)" fill="#ffffff" fill-opacity="0.95" stroke="%s" stroke-width="2.6">%s</g>'
            % (fmt(c), fmt(c + 5), hexc(shade(colour, 0.42)), mark))
    # a small glint in the upper left point
    parts.append(circle(c - 22, c - 12, 4.2, 'fill="#ffffff" fill-opacity="0.9"'))
    return "".join(parts)


def star_tile(kind):
    svg = Svg(SIZE, SIZE)
    svg.add(star_markup(svg, kind))
    return svg.render()


def particle():
    svg = Svg(32, 32)
    glow = svg.radial([(0, (255, 255, 255), 0.85), (0.5, (255, 255, 255), 0.35), (1, (255, 255, 255), 0.0)])
    svg.add(circle(16, 16, 15.5, 'fill="%s"' % glow))
    svg.add('<path d="%s" fill="#ffffff"/>' % star_path(16, 16, 12.5, 0.45, 2))
    return svg.render()


def drawings():
    out = {"star%d.png" % k: star_tile(k) for k in STAR_COLOURS}
    out["star.png"] = particle()
    return out
