"""Level selection tiles, the earned-star strips and the win panel rating."""

from svg import GOLD, Svg, fmt, glossy_body, hexc, pill_shape, shade, star_path

EMPTY = (58, 40, 104)


def gold_star(svg, cx, cy, outer):
    edge = shade(GOLD, 0.58)
    face = svg.radial([(0, (255, 250, 200)), (0.5, (255, 214, 60)), (1, (238, 150, 20))], cx=0.42, cy=0.36, r=0.7)
    out = ['<path d="%s" fill="%s"/>' % (star_path(cx, cy, outer, 0.52, outer * 0.2), hexc(edge)),
           '<path d="%s" fill="%s"/>' % (star_path(cx, cy, outer * 0.9, 0.52, outer * 0.17), face)]
    clip = svg.clip('<path d="%s"/>' % star_path(cx, cy, outer * 0.88, 0.52, outer * 0.16))
    gloss = svg.linear([(0, (255, 255, 255), 0.7), (1, (255, 255, 255), 0.0)])
    out.append('<g clip-path="%s"><ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/></g>'
               % (clip, fmt(cx - outer * 0.1), fmt(cy - outer * 0.32), fmt(outer * 0.66), fmt(outer * 0.42), gloss))
    return "".join(out)


def empty_star(svg, cx, cy, outer):
    return ('<path d="%s" fill="%s" fill-opacity="0.8" stroke="#d8ccff" stroke-opacity="0.9" stroke-width="%s"/>'
            % (star_path(cx, cy, outer * 0.94, 0.52, outer * 0.18), hexc(EMPTY), fmt(max(2, outer * 0.07))))


def strip(earned):
    svg = Svg(150, 50)
    for i in range(3):
        cx = 26 + 49 * i
        svg.add(gold_star(svg, cx, 25, 25) if i < earned else empty_star(svg, cx, 25, 25))
    return svg.render()


def rating(earned):
    svg = Svg(420, 150)
    places = ((78, 88, 62), (210, 74, 74), (342, 88, 62))  # the middle star stands higher and larger
    for i, (cx, cy, r) in enumerate(places):
        svg.add(gold_star(svg, cx, cy, r) if i < earned else empty_star(svg, cx, cy, r))
    return svg.render()


def tile(unlocked):
    size = 180
    svg = Svg(size, size)
    colour = (92, 120, 255) if unlocked else (96, 92, 140)
    body = size - 12
    svg.add(glossy_body(svg, pill_shape(4, 2, body, body, radius=38), (4, 2, body, body), colour, False))
    if not unlocked:  # a small padlock above the number, clear of every number up to 120
        cx, top = size / 2, 14
        dark = shade(colour, 0.45)
        svg.add('<path d="M%s,%s v-5 a10,10 0 0 1 20,0 v5" fill="none" stroke="#e8e6f4" stroke-width="5"/>'
                % (fmt(cx - 10), fmt(top + 15)))
        svg.add('<rect x="%s" y="%s" width="30" height="22" rx="5" fill="#e8e6f4" stroke="%s" stroke-width="2"/>'
                % (fmt(cx - 15), fmt(top + 14), hexc(dark)))
        svg.add('<circle cx="%s" cy="%s" r="3.5" fill="%s"/>' % (fmt(cx), fmt(top + 25), hexc(dark)))
    return svg.render()


def drawings():
    out = {"level1.png": tile(True), "level2.png": tile(False)}
    big = Svg(80, 80)
    big.add(gold_star(big, 40, 40, 39))
    out["levelstar.png"] = big.render()
    for n in range(4):
        out["levelstar%d.png" % n] = strip(n)
        out["bStar%d.png" % n] = rating(n)
    return out
