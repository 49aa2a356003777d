"""Every button of the game as a pair: "_n" (normal) and "_c" (pressed: a
little darker and a few pixels lower). The sound button's "_c" frame is its
"off" picture, and a mode toggle's "_c" frame is the look of a mode that is
not chosen.
"""

import daily_icons
import icons
import rules
from svg import (GOLD, Svg, disc_shape, fmt, glossy_body, hexc, icon_layer, mix, pill_shape, rect, shade)

# The buttons that stand in rows (results, pause panel, win panel, settings).
# The rows sit at 2.4 x this height above the bottom; at 132 the pause
# panel's row stays clear of its item list on a tablet and nothing touches on
# the settings panel's arc.
ROW = 132

# name: (size, body colour, icon, icon size as a share of the size)
ROUND = {
    "pause": (150, (122, 104, 255), icons.pause, 0.62),
    "bomb": (150, (255, 146, 52), icons.bomb, 0.74),
    "paint": (150, (52, 196, 186), icons.brush, 0.74),
    "undo": (150, (246, 186, 48), icons.step_back, 0.62),
    "back": (120, (238, 88, 140), icons.undo, 0.62),
    "tick": (180, (76, 200, 92), icons.tick, 0.6),
    "close": (180, (240, 78, 96), icons.cross, 0.6),
    "exit": (ROW, (246, 104, 78), icons.house, 0.6),
    "replay": (ROW, (64, 154, 255), icons.replay, 0.62),
    "continue": (ROW, (76, 200, 92), icons.play, 0.6),
    "stage": (ROW, (164, 92, 246), icons.tiles, 0.56),
    "next": (ROW, (40, 190, 170), icons.arrow_right, 0.6),
    "center": (ROW, (74, 110, 240), icons.trophy, 0.7),
    "more": (ROW, (244, 100, 176), icons.dots, 0.58),
    "watch": (ROW, (176, 100, 250), daily_icons.watch, 0.6),
    "share": (ROW, (40, 180, 220), daily_icons.share, 0.58),
}

# The settings button stands in the lower-left corner of the screen with its
# centre near the corner, so only its upper right shows: it is drawn as a
# quarter disc around the point where the screen corner falls.
CORNER = {
    "show": ((66, 176, 232), icons.gear, 0.38),
    "hide": ((66, 176, 232), icons.chevron_down_left, 0.34),
}

MODES = {
    "target": ((250, 84, 120), icons.bullseye),
    "time": ((66, 160, 255), icons.stopwatch),
    "step": ((72, 196, 96), icons.footprints),
    "level": ((255, 150, 46), icons.flag),
    "daily": ((176, 100, 250), daily_icons.calendar),
}

SHADOW_ROOM = 10  # pixels under a body for its drop shadow


def round_button(size, colour, icon, share, pressed, icon_kwargs=None):
    svg = Svg(size, size)
    r = (size - SHADOW_ROOM) / 2
    cx, cy = size / 2, r + 1
    svg.add(glossy_body(svg, disc_shape(cx, cy, r), (cx - r, cy - r, 2 * r, 2 * r), colour, pressed))
    markup = icon(size * share, shade(colour, 0.55), **(icon_kwargs or {}))
    svg.add(icon_layer(svg, markup, cx, cy, shade(colour, 0.5), pressed))
    return svg.render()


def corner_button(colour, icon, share, pressed):
    """A 160 x 160 frame placed at (0.16 w, 0.16 h) at scale 0.75 on phones
    and at (0.1 w - 12, 0.1 h - 12) at 0.65 on tablets: the screen corner
    falls on the frame's point (46, 46) on phones and (74, 74) on tablets
    (from its lower left). A quarter disc around (46, 46) reads as a corner
    control on both; the icon sits where both shapes show it whole."""
    size = 160
    svg = Svg(size, size)
    corner = 46
    cx, cy = corner, size - corner  # SVG y runs down
    r = 112

    def quarter(inset, attrs):
        # flat beyond the corner (off the screen), round around it
        rr = r - inset
        return '<path d="M%s,%s L%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z" %s/>' % (
            fmt(cx - 40), fmt(cy + 40), fmt(cx - 40), fmt(cy - rr), fmt(cx), fmt(cy - rr), fmt(rr), fmt(rr),
            fmt(cx + rr), fmt(cy), fmt(cx + rr), fmt(cy + 40), attrs)

    svg.add(glossy_body(svg, quarter, (cx - 40, cy - r, r + 40, r + 40), colour, pressed))
    dark = shade(colour, 0.5)
    at = corner + 60  # on the diagonal, inside the tablet's visible part
    svg.add(icon_layer(svg, icon(size * share, shade(colour, 0.55)), at, size - at, dark, pressed, shadow=2.5))
    return svg.render()


def badge_button(size, colour, icon, label, pressed):
    """The +3 moves and +5 seconds items: an icon above a bold number."""
    svg = Svg(size, size)
    r = (size - SHADOW_ROOM) / 2
    cx, cy = size / 2, r + 1
    dark = shade(colour, 0.5)
    svg.add(glossy_body(svg, disc_shape(cx, cy, r), (cx - r, cy - r, 2 * r, 2 * r), colour, pressed))
    svg.add(icon_layer(svg, icon(size * 0.36, dark), cx, cy - size * 0.19, dark, pressed, shadow=2.5))
    dy = 3 if pressed else 0
    svg.add(svg.text(cx, cy + size * 0.3 + dy, label, size * 0.4, fill="#ffffff", stroke=hexc(dark),
                     stroke_width=size * 0.06))
    return svg.render()


def store_button(pressed):
    w, h = 200, 110
    svg = Svg(w, h)
    colour = (68, 196, 96)
    dark = shade(colour, 0.5)
    body_h = h - SHADOW_ROOM
    svg.add(glossy_body(svg, pill_shape(2, 1, w - 4, body_h), (2, 1, w - 4, body_h), colour, pressed))
    svg.add(icon_layer(svg, icons.cart(78, dark), w * 0.42, body_h / 2 + 1, dark, pressed))
    # a coin with a plus: the store gives coins
    dy = 3 if pressed else 0
    cx, cy = w * 0.74, body_h * 0.5 + dy
    svg.add('<circle cx="%s" cy="%s" r="21" fill="%s" stroke="%s" stroke-width="3"/>'
            % (fmt(cx), fmt(cy), hexc(GOLD), hexc(shade(GOLD, 0.6))))
    svg.add('<path d="M%s,%s h18 M%s,%s v18" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
            % (fmt(cx - 9), fmt(cy), fmt(cx), fmt(cy - 9)))
    return svg.render()


def play_button(text, pressed):
    w, h = 420, 180
    svg = Svg(w, h)
    colour = (255, 190, 36)
    body_h = h - 14
    svg.add(glossy_body(svg, pill_shape(4, 2, w - 8, body_h), (4, 2, w - 8, body_h), colour, pressed))
    dy = 3 if pressed else 0
    size = 96 if text == "PLAY" else 100
    svg.add(svg.text(w / 2, body_h / 2 + size * 0.36 + dy + 3, text, size, fill=hexc((122, 50, 0)), extra='opacity="0.55"'))
    svg.add(svg.text(w / 2, body_h / 2 + size * 0.36 + dy, text, size, fill="#ffffff", stroke=hexc((168, 74, 0)),
                     stroke_width=9))
    return svg.render()


def mode_toggle(colour, icon, chosen):
    size = 220
    svg = Svg(size, size)
    body = size - SHADOW_ROOM - 8
    x = y = 4
    face = colour if chosen else shade(mix(colour, (150, 150, 176), 0.5), 0.78)
    svg.add(glossy_body(svg, pill_shape(x, y, body, body, radius=50), (x, y, body, body), face, False))
    if chosen:  # a gold ring marks the chosen mode
        svg.add(rect(x + 2, y + 2, body - 4, body - 4, 48,
                     'fill="none" stroke="%s" stroke-width="7"' % hexc(GOLD)))
    dark = shade(face, 0.5)
    svg.add(icon_layer(svg, icon(size * 0.56, dark), x + body / 2, y + body / 2, dark))
    return svg.render()


def drawings():
    out = {}
    for name, (size, colour, icon, share) in ROUND.items():
        out["btn_%s_n.png" % name] = round_button(size, colour, icon, share, False)
        out["btn_%s_c.png" % name] = round_button(size, colour, icon, share, True)
    for name, (colour, icon, share) in CORNER.items():
        out["btn_%s_n.png" % name] = corner_button(colour, icon, share, False)
        out["btn_%s_c.png" % name] = corner_button(colour, icon, share, True)
    sound = (ROW, (150, 96, 248))
    out["btn_sound_n.png"] = round_button(sound[0], sound[1], icons.speaker, 0.64, False, {"on": True})
    out["btn_sound_c.png"] = round_button(sound[0], shade(sound[1], 0.85), icons.speaker, 0.64, False, {"on": False})
    # the hints switch shows its state as the sound button does: "_c" is off
    hint = (ROW, (236, 164, 40))
    out["btn_hint_n.png"] = round_button(hint[0], hint[1], icons.bulb, 0.64, False, {"on": True})
    out["btn_hint_c.png"] = round_button(hint[0], shade(hint[1], 0.85), icons.bulb, 0.64, False, {"on": False})
    for name, label, colour, icon in (("addMove", "+%d" % rules.constant("kAddedMoves"), (255, 118, 66), icons.footprints),
                                      ("addTime", "+%d" % rules.constant("kAddedSeconds"), (66, 160, 255), icons.clock)):
        out["btn_%s_n.png" % name] = badge_button(150, colour, icon, label, False)
        out["btn_%s_c.png" % name] = badge_button(150, colour, icon, label, True)
    out["btn_store_n.png"] = store_button(False)
    out["btn_store_c.png"] = store_button(True)
    for index, text in ((1, "PLAY"), (2, "开始")):
        out["btn_play_%d_n.png" % index] = play_button(text, False)
        out["btn_play_%d_c.png" % index] = play_button(text, True)
    for name, (colour, icon) in MODES.items():
        out["btn_%s_mode_n.png" % name] = mode_toggle(colour, icon, True)
        out["btn_%s_mode_c.png" % name] = mode_toggle(colour, icon, False)
    return out
