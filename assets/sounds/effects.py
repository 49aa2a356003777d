"""The game's sound effects, synthesised from sine partials, soft noise and
envelopes. Every effect is short, starts and ends in silence, and leaves
headroom so that several of them may overlap (the clearing pop plays every
0.06 s) without clipping.
"""

import math
import random

RATE = 44100


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, amp=1.0, attack=0.004, decay=None, partials=((1, 1.0),), bend=0.0, vibrato=0.0):
    """A tone with an exponential decay (time constant `decay` seconds, or a
    plain fade when None). `bend` glides the pitch by that many octaves over
    the note; `partials` are (multiple, gain) pairs."""
    n = int(seconds * RATE)
    out = []
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * (2 ** (bend * t / seconds))
        if vibrato:
            f *= 1 + 0.006 * math.sin(2 * math.pi * vibrato * t)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay) if decay else (1 - t / seconds)
        v = 0.0
        for k, (mult, gain) in enumerate(partials):
            phases[k] += 2 * math.pi * f * mult / RATE
            v += gain * math.sin(phases[k])
        out.append(amp * env * v)
    return out


def noise(seconds, amp, decay, smooth=0.5, seed=1):
    """Soft noise: white noise through a one-pole low-pass (`smooth` 0..1)."""
    rng = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(amp * y * math.exp(-t / decay))
    return out


def mix(*layers):
    """layers: (start seconds, samples)."""
    length = max(int(start * RATE) + len(s) for start, s in layers)
    out = [0.0] * length
    for start, samples in layers:
        offset = int(start * RATE)
        for i, v in enumerate(samples):
            out[offset + i] += v
    return out


def finish(samples, peak=0.8, tail=0.02):
    """Normalise to `peak`, fade the first and last milliseconds, pad silence."""
    top = max(abs(v) for v in samples) or 1.0
    out = [v * peak / top for v in samples]
    fade_in, fade_out = int(0.002 * RATE), int(0.012 * RATE)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(min(fade_out, len(out))):
        out[-1 - i] *= i / fade_out
    return out + silence(tail)


BELL = ((1, 1.0), (2, 0.35), (3.01, 0.12))
GLASS = ((1, 1.0), (2.76, 0.25), (5.4, 0.08))


def button():
    click = tone(1500, 0.05, 0.6, 0.001, 0.012, ((1, 1.0), (2, 0.2)), bend=-0.6)
    body = tone(660, 0.09, 0.5, 0.002, 0.03, BELL)
    return finish(mix((0, click), (0.004, body)), 0.7)


def dispel():
    # a bright pop that rises a little: pleasant when repeated every 0.06 s
    pop = tone(880, 0.14, 1.0, 0.002, 0.035, GLASS, bend=0.35)
    snap = noise(0.03, 0.35, 0.006, 0.2, seed=3)
    return finish(mix((0, snap), (0.0, pop)), 0.55)


def clear():
    boom = tone(110, 0.45, 1.0, 0.003, 0.12, ((1, 1.0), (1.5, 0.3)), bend=-1.0)
    hiss = noise(0.5, 0.7, 0.12, 0.7, seed=5)
    sparkles = [(0.04 + 0.05 * i, tone(1320 * 2 ** (i / 12 * 3), 0.25, 0.3, 0.002, 0.06, GLASS)) for i in range(5)]
    return finish(mix((0, boom), (0, hiss), *sparkles), 0.78)


def drop():
    thud = tone(150, 0.16, 1.0, 0.002, 0.04, ((1, 1.0), (2, 0.25)), bend=-0.8)
    tap = noise(0.03, 0.4, 0.006, 0.6, seed=7)
    return finish(mix((0, thud), (0, tap)), 0.6)


def ready():
    notes = [(0.0, 523.25), (0.14, 783.99)]
    layers = [(start, tone(f, 0.5, 0.8, 0.006, 0.16, BELL, vibrato=5)) for start, f in notes]
    return finish(mix(*layers), 0.75)


def cheer():
    # a bright major fanfare with a shimmering top
    arpeggio = [523.25, 659.25, 783.99, 1046.5]
    layers = [(0.09 * i, tone(f, 0.7, 0.7, 0.006, 0.22, BELL, vibrato=5)) for i, f in enumerate(arpeggio)]
    layers.append((0.36, tone(1046.5, 1.0, 0.6, 0.01, 0.4, BELL, vibrato=6)))
    layers.append((0.36, tone(1318.5, 1.0, 0.45, 0.01, 0.4, BELL, vibrato=6)))
    layers.append((0.36, tone(1568.0, 1.0, 0.4, 0.01, 0.4, BELL, vibrato=6)))
    layers += [(0.4 + 0.06 * i, tone(2637 * (1 + 0.06 * (i % 3)), 0.2, 0.12, 0.002, 0.05, GLASS)) for i in range(8)]
    # light applause under the fanfare: short soft claps at random moments
    rng = random.Random(11)
    for i in range(36):
        start = 0.15 + rng.random() * 1.0
        layers.append((start, noise(0.03, 0.12 * rng.uniform(0.5, 1.0) * (1.2 - start * 0.6), 0.006, 0.35, seed=100 + i)))
    return finish(mix(*layers), 0.8)


def beep():
    b = tone(988, 0.13, 1.0, 0.004, None, ((1, 1.0), (3, 0.12), (5, 0.04)))
    return finish(b, 0.6)


def createcoin():
    ting = tone(2093, 0.16, 1.0, 0.001, 0.05, GLASS)
    return finish(ting, 0.5)


def addcoin():
    first = tone(987.77, 0.08, 0.9, 0.002, None, BELL)
    second = tone(1318.5, 0.32, 1.0, 0.002, 0.1, BELL)
    return finish(mix((0, first), (0.075, second)), 0.65)


# file name -> the function that makes it
SOUNDS = {
    "s_button.mp3": button,
    "s_dispel.mp3": dispel,
    "s_clear.mp3": clear,
    "s_drop.mp3": drop,
    "s_ready.mp3": ready,
    "s_cheer.mp3": cheer,
    "s_beep.mp3": beep,
    "s_createcoin.mp3": createcoin,
    "s_addcoin.mp3": addcoin,
}
