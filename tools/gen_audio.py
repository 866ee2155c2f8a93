#!/usr/bin/env python3
"""Writes the game's sound cues and music into assets/audio/.

Every clip is synthesized here from sines, noise and a few filters. Seeds are
fixed and the WAV writer adds no timestamps, so each run gives the same bytes.

    python3 tools/gen_audio.py            # writes assets/audio/*.wav
    python3 tools/gen_audio.py OUT_DIR    # writes somewhere else (to compare)
"""
import math
import os
import random
import struct
import sys
import wave

SR = 22050
TAU = 2.0 * math.pi

# Equal temperament, A4 = 440.
_NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    """'C5', 'F#4', 'Bb3' -> frequency."""
    semis = _NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def samples(sec):
    return int(round(sec * SR))


def mix(buf, src, at, gain=1.0, wrap=False):
    """Adds src into buf from sample `at`. wrap folds the overhang onto the start,
    which is how loops keep their note tails without a seam."""
    n = len(buf)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def smooth_ramp(x):
    """0..1 -> 0..1 with flat ends, so envelopes never kink audibly."""
    x = min(1.0, max(0.0, x))
    return 0.5 - 0.5 * math.cos(math.pi * x)


def note(freq, dur, partials, attack=0.005, release=0.06, tau=None, sustain=1.0,
         vib_rate=0.0, vib_depth=0.0, vib_delay=0.0):
    """One pitched voice. partials: (multiple, amplitude, decay seconds or None).
    The body decays towards `sustain` with time constant tau; the release after
    `dur` always lands exactly on zero."""
    # Partials past ~9.5 kHz would fold back below Nyquist as off-key whistles.
    partials = [p for p in partials if p[0] * freq < 9500]
    n = samples(dur + release)
    out = [0.0] * n
    decays = [math.exp(-1.0 / (SR * p[2])) if p[2] else 1.0 for p in partials]
    gains = [p[1] for p in partials]
    mults = [p[0] for p in partials]
    phase = 0.0
    for i in range(n):
        t = i / SR
        env = smooth_ramp(t / attack) if attack > 0 else 1.0
        if tau:
            env *= sustain + (1.0 - sustain) * math.exp(-max(0.0, t - attack) / tau)
        if t > dur:
            env *= 1.0 - smooth_ramp((t - dur) / release)
        f = freq
        if vib_depth and t > vib_delay:
            depth = vib_depth * smooth_ramp((t - vib_delay) / 0.15)
            f *= 1.0 + depth * math.sin(TAU * vib_rate * (t - vib_delay))
        phase += TAU * f / SR
        s = 0.0
        for k in range(len(partials)):
            s += gains[k] * math.sin(mults[k] * phase)
            gains[k] *= decays[k]
        out[i] = s * env
    return out


# Timbres shared by the cues and the music.
def chime(freq, dur, ring=0.6):
    # A little inharmonic sparkle on top of a clean fundamental: reads as a bell.
    return note(freq, dur, [(1, 1.0, ring), (2, 0.28, ring * 0.45), (2.76, 0.16, ring * 0.25),
                            (5.4, 0.06, ring * 0.1)], attack=0.002, release=0.05)


def pluck(freq, dur, amp_tau=0.25):
    return note(freq, dur, [(1, 1.0, amp_tau), (2, 0.5, amp_tau * 0.5), (3, 0.25, amp_tau * 0.3),
                            (4, 0.1, amp_tau * 0.2)], attack=0.003, release=0.04)


def triangle_partials(limit_hz, freq):
    parts = []
    k = 1
    sign = 1.0
    while k * freq < limit_hz and k <= 9:
        parts.append((k, sign / (k * k), None))
        sign = -sign
        k += 2
    return parts


def tri(freq, dur, tau=0.35, sustain=0.45, release=0.05):
    return note(freq, dur, triangle_partials(6000, freq), attack=0.006, release=release,
                tau=tau, sustain=sustain)


def flute(freq, dur):
    return note(freq, dur, [(1, 1.0, None), (2, 0.18, None), (3, 0.06, None)], attack=0.035,
                release=0.09, tau=0.8, sustain=0.7, vib_rate=5.2, vib_depth=0.005, vib_delay=0.12)


def brass(freq, dur, attack=0.03, release=0.12):
    """Saw-like stack whose upper harmonics follow loudness, as a horn's do."""
    n = samples(dur + release)
    out = [0.0] * n
    top = 1
    while (top + 1) * freq < 7000 and top < 14:
        top += 1
    phase = 0.0
    for i in range(n):
        t = i / SR
        env = smooth_ramp(t / attack) * (0.75 + 0.25 * math.exp(-t / 0.15))
        if t > dur:
            env *= 1.0 - smooth_ramp((t - dur) / release)
        vib = 1.0 + 0.004 * smooth_ramp((t - 0.2) / 0.2) * math.sin(TAU * 5.5 * t)
        phase += TAU * freq * vib / SR
        s = 0.0
        for k in range(1, top + 1):
            s += (env ** (0.6 + 0.35 * k)) * math.sin(k * phase) / k
        out[i] = s
    return out


# Filters (RBJ biquads, direct form I).
def biquad(kind, f0, q):
    w = TAU * f0 / SR
    c, s = math.cos(w), math.sin(w)
    alpha = s / (2.0 * q)
    if kind == "lp":
        b = ((1 - c) / 2, 1 - c, (1 - c) / 2)
    elif kind == "hp":
        b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
    else:  # band pass, 0 dB at the peak
        b = (alpha, 0.0, -alpha)
    a0 = 1 + alpha
    return (b[0] / a0, b[1] / a0, b[2] / a0, -2 * c / a0, (1 - alpha) / a0)


def filt(x, coeffs, circular=False):
    """circular runs the signal twice and keeps the second pass: the filter state at
    the start then equals the state at the end, so a loop stays seamless."""
    b0, b1, b2, a1, a2 = coeffs
    x1 = x2 = y1 = y2 = 0.0
    n = len(x)
    out = [0.0] * n
    for p in range(2 if circular else 1):
        for i in range(n):
            v = x[i]
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, y
            out[i] = y
    return out


def echo(buf, delay, feedback, taps=5):
    """Circular echo for loops; repeats fold around the loop point."""
    n = len(buf)
    out = list(buf)
    g = 1.0
    for m in range(1, taps + 1):
        g *= feedback
        shift = (delay * m) % n
        for i in range(n):
            out[i] += g * buf[(i - shift) % n]
    return out


def fade_edges(buf, fade_in=0.002, fade_out=0.01):
    a, b = samples(fade_in), samples(fade_out)
    for i in range(min(a, len(buf))):
        buf[i] *= smooth_ramp(i / a)
    for i in range(min(b, len(buf))):
        buf[-1 - i] *= smooth_ramp(i / b)
    return buf


def normalize(buf, peak):
    top = max(abs(v) for v in buf) or 1.0
    return [v * peak / top for v in buf]


def contour(points, t):
    """Piecewise-linear (time, value) lookup."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return points[-1][1]


def smooth_noise(rng, n, step):
    """Slow random wobble in -1..1, knots every `step` samples, cosine-interpolated."""
    knots = [rng.uniform(-1.0, 1.0) for _ in range(n // step + 2)]
    out = [0.0] * n
    for i in range(n):
        k, f = divmod(i, step)
        out[i] = knots[k] + (knots[k + 1] - knots[k]) * smooth_ramp(f / step)
    return out


# ---------------------------------------------------------------- cues

def make_click():
    rng = random.Random(11)
    n = samples(0.045)
    buf = [0.0] * n
    for i in range(n):
        t = i / SR
        buf[i] = (0.6 * math.sin(TAU * 1900 * t) * math.exp(-t / 0.0035)
                  + 0.5 * math.sin(TAU * 720 * t) * math.exp(-t / 0.007))
    # A touch of filtered noise gives the tick its edge without the harshness.
    grit = filt([rng.uniform(-1, 1) * math.exp(-i / (SR * 0.0015)) for i in range(n)],
                biquad("bp", 3500, 1.0))
    buf = [a + 0.5 * b for a, b in zip(buf, grit)]
    return fade_edges(normalize(buf, 0.45), 0.0005, 0.008)


def make_selected():
    buf = [0.0] * samples(0.55)
    mix(buf, chime(hz("E6"), 0.12, ring=0.25), 0, 0.8)
    mix(buf, chime(hz("B6"), 0.28, ring=0.3), samples(0.085))
    return fade_edges(normalize(buf, 0.6))


def make_objective():
    buf = [0.0] * samples(0.8)
    for i, name in enumerate(("C6", "E6", "G6")):
        voice = note(hz(name), 0.12 if i < 2 else 0.45,
                     [(1, 1.0, 0.4), (2, 0.4, 0.2), (3, 0.22, 0.12), (4, 0.1, 0.08), (2.76, 0.08, 0.1)],
                     attack=0.003, release=0.08)
        mix(buf, voice, samples(0.085 * i), 0.85 + 0.1 * i)
    return fade_edges(normalize(buf, 0.7))


def make_win():
    buf = [0.0] * samples(1.25)
    beat = 0.11
    # Pickup triplet, then a held tonic chord with the melody on top.
    for i, name in enumerate(("G4", "C5", "E5")):
        mix(buf, brass(hz(name), beat * 0.8, attack=0.015, release=0.05), samples(beat * i), 0.8)
    start = samples(beat * 3)
    for name, gain in (("G5", 1.0), ("E5", 0.55), ("C5", 0.55), ("C4", 0.45)):
        mix(buf, brass(hz(name), 0.62, attack=0.03, release=0.22), start, gain)
    mix(buf, chime(hz("C7"), 0.3, ring=0.3), start, 0.12)
    return fade_edges(normalize(buf, 0.8))


def make_cock():
    """Cock-a-doodle-doo: four swept syllables on a raspy harmonic source."""
    rng = random.Random(23)
    syllables = [  # start, end, pitch contour (relative time, Hz)
        (0.00, 0.13, [(0.0, 560), (0.06, 720), (0.13, 650)]),
        (0.17, 0.27, [(0.0, 620), (0.10, 780)]),
        (0.31, 0.58, [(0.0, 700), (0.10, 900), (0.17, 820), (0.27, 920)]),
        (0.63, 1.40, [(0.0, 880), (0.12, 980), (0.45, 950), (0.77, 620)]),
    ]
    n = samples(1.5)
    jitter = smooth_noise(rng, n, 180)
    src = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f, gate = 0.0, 0.0
        for k, (a, b, pts) in enumerate(syllables):
            if a <= t <= b:
                f = contour(pts, t - a)
                rel = 0.16 if k == 3 else 0.03
                gate = smooth_ramp((t - a) / 0.012) * smooth_ramp((b - t) / rel)
                if k == 3:
                    f *= 1.0 + 0.015 * math.sin(TAU * 8.0 * (t - a))
                break
        if gate == 0.0:
            continue
        f *= 1.0 + 0.02 * jitter[i]
        phase += TAU * f / SR
        s = 0.0
        for h in range(1, 11):
            # Fade harmonics out near the top instead of cutting them: a sweep
            # crossing a hard limit clicks.
            top = smooth_ramp((9000 - h * f) / 1500)
            if top == 0.0:
                break
            s += top * math.sin(h * phase) / h ** 0.9
        # Sidebands at half the pitch: the throaty rasp.
        s *= 1.0 + 0.4 * math.sin(0.5 * phase)
        src[i] = s * gate
    body = filt(src, biquad("bp", 1700, 1.2))
    edge = filt(src, biquad("bp", 3100, 2.0))
    buf = [0.35 * a + 1.0 * b + 0.45 * c for a, b, c in zip(src, body, edge)]
    return fade_edges(normalize(buf, 0.75))


def make_cow():
    """A low moo: pitch glides up then sags, the mouth opens from 'mm' to 'aw'."""
    rng = random.Random(31)
    dur = 1.8
    n = samples(dur)
    pitch = [(0.0, 98), (0.3, 126), (0.9, 132), (1.4, 112), (1.8, 86)]
    # (time, [(formant Hz, Q, gain)...]) morphing between vowel shapes.
    shapes = [
        (0.0, [(260, 4.0, 1.0), (1000, 6.0, 0.05), (2300, 8.0, 0.02)]),
        (0.3, [(380, 5.0, 1.0), (760, 6.0, 0.45), (2300, 8.0, 0.05)]),
        (0.7, [(620, 5.0, 1.0), (980, 6.0, 0.6), (2400, 8.0, 0.08)]),
        (1.3, [(560, 5.0, 1.0), (900, 6.0, 0.5), (2400, 8.0, 0.06)]),
        (1.8, [(300, 4.0, 1.0), (800, 6.0, 0.15), (2300, 8.0, 0.02)]),
    ]
    src = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = contour(pitch, t)
        f *= 1.0 + 0.018 * smooth_ramp((t - 0.3) / 0.5) * math.sin(TAU * 5.0 * t)
        phase += TAU * f / SR
        s = 0.0
        h = 1
        while h * f < 4000:
            s += smooth_ramp((4000 - h * f) / 800) * math.sin(h * phase) / h ** 1.1
            h += 1
        src[i] = s + 0.08 * rng.uniform(-1, 1)  # breath
    block = 32
    out = [0.0] * n
    for fi in range(3):
        state = [0.0, 0.0, 0.0, 0.0]
        for start in range(0, n, block):
            t = start / SR
            prev = max(p for p in shapes if p[0] <= t)
            nxt = min((p for p in shapes if p[0] > t), default=prev, key=lambda p: p[0])
            w = 0.0 if nxt is prev else smooth_ramp((t - prev[0]) / (nxt[0] - prev[0]))
            fa, qa, ga = prev[1][fi]
            fb, qb, gb = nxt[1][fi]
            b0, b1, b2, a1, a2 = biquad("bp", fa + (fb - fa) * w, qa + (qb - qa) * w)
            g = ga + (gb - ga) * w
            x1, x2, y1, y2 = state
            for i in range(start, min(n, start + block)):
                v = src[i]
                y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
                x2, x1, y2, y1 = x1, v, y1, y
                out[i] += g * y
            state = [x1, x2, y1, y2]
    dark = filt(src, biquad("lp", 400, 0.7))
    env = [smooth_ramp(i / samples(0.22)) * (1.0 - smooth_ramp((i - samples(dur - 0.4)) / samples(0.4)))
           for i in range(n)]
    buf = [(o + 0.25 * d) * e for o, d, e in zip(out, dark, env)]
    return fade_edges(normalize(buf, 0.8))


def make_dance():
    """A bouncy jingle at ~176 bpm: a run up, a quick flourish, a ringing chord."""
    beat = 0.34
    eighth = beat / 2
    buf = [0.0] * samples(2.1)
    melody = ["C5", "E5", "G5", "E5", "F5", "A5", "G5", "E5"]
    flourish = ["D5", "G5", "B5", "D6"]
    for i, name in enumerate(melody):
        mix(buf, pluck(hz(name), eighth * 0.7, 0.2), samples(eighth * i), 0.9)
    for i, name in enumerate(flourish):
        mix(buf, pluck(hz(name), eighth * 0.35, 0.12), samples(beat * 4 + eighth / 2 * i), 0.75)
    end = samples(beat * 5)
    for name, g in (("C6", 0.8), ("G5", 0.5), ("E5", 0.5), ("C4", 0.6)):
        mix(buf, chime(hz(name), 0.3, ring=0.35), end, g)
    # Oom-pah under it: root on the beat, a short fifth on the off-beat.
    bass = [("C3", "G3"), ("E3", "G3"), ("F3", "C4"), ("C3", "G3"), ("G2", "D3")]
    for b, (low, high) in enumerate(bass):
        mix(buf, tri(hz(low), eighth * 0.6, tau=0.12, sustain=0.2), samples(beat * b), 0.7)
        mix(buf, tri(hz(high), eighth * 0.35, tau=0.08, sustain=0.1), samples(beat * b + eighth), 0.45)
    mix(buf, tri(hz("C3"), 0.25, tau=0.3, sustain=0.3), end, 0.7)
    rng = random.Random(47)
    for i in range(10):
        mix(buf, shaker(rng, 0.03), samples(eighth * i + eighth / 2), 0.12)
    return fade_edges(normalize(buf, 0.72), 0.002, 0.05)


def make_crop_done():
    """Down three soft bells, then a lift back up: something finished well."""
    buf = [0.0] * samples(1.15)
    steps = [("G5", 0.0, 0.7), ("E5", 0.14, 0.7), ("C5", 0.28, 0.75), ("C6", 0.5, 0.8)]
    for name, at, gain in steps:
        mix(buf, chime(hz(name), 0.5, ring=0.45), samples(at), gain)
    mix(buf, chime(hz("G6"), 0.35, ring=0.3), samples(0.5), 0.15)
    return fade_edges(normalize(buf, 0.55), 0.002, 0.04)


def make_grain():
    """Grain pouring into a bin: a dense patter of tiny impacts over a hiss."""
    rng = random.Random(59)
    dur = 1.5
    n = samples(dur)
    env = [smooth_ramp(i / samples(0.08)) * (1.0 - smooth_ramp((i - samples(1.05)) / samples(0.45)))
           for i in range(n)]
    hits = [0.0] * n
    t = 0.0
    while t < dur:
        i = samples(t)
        if i >= n:
            break
        amp = rng.uniform(0.2, 1.0) * env[i]
        hits[i] += amp if rng.random() < 0.5 else -amp
        # Thicker in the middle of the pour.
        density = 500 + 900 * env[i]
        t += -math.log(1.0 - rng.random()) / density
    patter = filt(filt(hits, biquad("bp", 3800, 0.9)), biquad("hp", 1200, 0.7))
    hollow = filt(hits, biquad("bp", 900, 3.0))
    hiss = filt([rng.uniform(-1, 1) * e for e in env], biquad("bp", 2500, 0.6))
    buf = normalize([p + 0.35 * h + 0.12 * s for p, h, s in zip(patter, hollow, hiss)], 1.0)
    # The odd loud grain would set the level; squash the peaks so the pour is heard.
    buf = [math.tanh(2.5 * v) for v in buf]
    return fade_edges(normalize(buf, 0.6), 0.005, 0.05)


def shaker(rng, dur):
    n = samples(dur)
    x = [rng.uniform(-1, 1) * math.exp(-i / (SR * dur * 0.25)) for i in range(n)]
    return fade_edges(filt(x, biquad("hp", 6000, 0.7)), 0.001, 0.004)


# ---------------------------------------------------------------- loops

def make_harvester():
    """Diesel drone. Every periodic part fits a whole number of cycles in the loop
    and the noise is filtered circularly, so the end runs straight into the start."""
    rng = random.Random(71)
    length = 2.0
    n = samples(length)
    fire = 42.0                 # 84 cycles per loop
    wobble, wobble_depth = 1.5, 0.25
    chug = 10.5                 # 21 per loop
    whine = 315.0
    rumble = filt(filt([rng.uniform(-1, 1) for _ in range(n)], biquad("lp", 160, 0.9), True),
                  biquad("lp", 220, 0.7), True)
    clatter_noise = filt([rng.uniform(-1, 1) for _ in range(n)], biquad("bp", 2200, 1.4), True)
    harm = [(k, 1.0 / k ** 0.8 * (1.6 if k in (2, 3) else 1.0)) for k in range(1, 17)]
    buf = [0.0] * n
    for i in range(n):
        t = i / SR
        phase = TAU * fire * t + wobble_depth * math.sin(TAU * wobble * t)
        s = 0.0
        for k, a in harm:
            s += a * math.sin(k * phase)
        pulse = (0.5 + 0.5 * math.sin(phase)) ** 6
        s *= 0.8 + 0.2 * math.sin(TAU * chug * t)
        buf[i] = (0.5 * s + 1.6 * rumble[i] + 0.35 * clatter_noise[i] * pulse
                  + 0.05 * math.sin(TAU * whine * t) * (0.8 + 0.2 * math.sin(TAU * 0.5 * t)))
    return normalize(filt(buf, biquad("lp", 2400, 0.7), True), 0.7)


def render_loop(beats, bpm, parts, echo_beats=0.75, echo_gain=0.22):
    """parts: (voice fn, [(beat, length beats, note name)], gain). Tails wrap around."""
    spb = SR * 60 // bpm
    assert SR * 60 % bpm == 0, "beat must be a whole number of samples"
    buf = [0.0] * (spb * beats)
    for fn, notes, gain in parts:
        for at, length, name in notes:
            voice = fn(hz(name), length * spb / SR)
            mix(buf, voice, int(round(at * spb)), gain, wrap=True)
    wet = echo(filt(buf, biquad("lp", 3000, 0.7), True), int(round(echo_beats * spb)), echo_gain)
    return wet


def seq(bar_notes, beats_per_bar=4):
    """[[(length beats, name or None)...] per bar] -> [(beat, length, name)]."""
    out = []
    for b, bar in enumerate(bar_notes):
        at = b * beats_per_bar
        for length, name in bar:
            if name:
                out.append((at, length, name))
            at += length
    return out


def make_menu_music():
    """Calm and sunny: C | Am | F | G at 100 bpm, flute over a music box."""
    melody = seq([
        [(1, "E5"), (1, "G5"), (0.5, "A5"), (0.5, "G5"), (1, "E5")],
        [(1, "A4"), (1, "C5"), (2, "E5")],
        [(1, "F5"), (1, "A5"), (0.5, "G5"), (0.5, "F5"), (1, "E5")],
        [(1, "D5"), (1, "G5"), (0.5, "F5"), (0.5, "E5"), (1, "D5")],
    ])
    chords = [("C4", "E4", "G4", "C5"), ("A3", "C4", "E4", "A4"), ("F3", "A3", "C4", "F4"),
              ("G3", "B3", "D4", "G4")]
    arps = []
    for b, ch in enumerate(chords):
        order = [ch[0], ch[1], ch[2], ch[3], ch[2], ch[1], ch[2], ch[3]]
        arps += [(b * 4 + i * 0.5, 0.45, name) for i, name in enumerate(order)]
    bass = seq([[(2, "C3"), (2, "G2")], [(2, "A2"), (2, "E2")], [(2, "F2"), (2, "C3")],
                [(2, "G2"), (1, "D3"), (1, "B2")]])
    return normalize(render_loop(16, 100, [
        (flute, [(a, l * 0.92, n) for a, l, n in melody], 0.38),
        (lambda f, d: chime(f, d, ring=0.35), arps, 0.14),
        (lambda f, d: tri(f, d * 0.9, tau=0.5, sustain=0.5, release=0.12), bass, 0.32),
    ]), 0.7)


def make_farm_music():
    """Bouncy work tune: G | C | G | D at 120 bpm, oom-pah bass and a shaker."""
    melody = seq([
        [(0.5, "G5"), (0.5, "D5"), (0.5, "G5"), (0.5, "B5"), (1, "A5"), (1, "G5")],
        [(0.5, "E5"), (0.5, "G5"), (0.5, "C6"), (0.5, "B5"), (1, "A5"), (1, "G5")],
        [(0.5, "B5"), (0.5, "A5"), (0.5, "G5"), (0.5, "D5"), (0.5, "E5"), (0.5, "F#5"), (1, "G5")],
        [(1, "A5"), (0.5, "F#5"), (0.5, "E5"), (0.5, "D5"), (0.5, "E5"), (1, "F#5")],
    ])
    roots = [("G2", "D3"), ("C3", "G2"), ("G2", "D3"), ("D3", "A2")]
    stabs = [("B3", "D4", "G4"), ("C4", "E4", "G4"), ("B3", "D4", "G4"), ("A3", "D4", "F#4")]
    bass, chord = [], []
    for b in range(4):
        bass += [(b * 4, 0.6, roots[b][0]), (b * 4 + 2, 0.6, roots[b][1])]
        for off in (1, 3):
            chord += [(b * 4 + off, 0.3, name) for name in stabs[b]]
    beats = 16
    rng = random.Random(83)
    spb = SR * 60 // 120
    hats = [0.0] * (spb * beats)
    for i in range(beats * 2):
        mix(hats, shaker(rng, 0.05 if i % 2 else 0.025), int(i * spb / 2), 0.7 if i % 2 else 0.35, wrap=True)
    music = render_loop(beats, 120, [
        (lambda f, d: tri(f, d * 0.75, tau=0.25, sustain=0.55, release=0.05),
         melody, 0.36),
        (lambda f, d: pluck(f, d, 0.3), melody, 0.1),
        (lambda f, d: tri(f, d, tau=0.15, sustain=0.3), bass, 0.4),
        (lambda f, d: pluck(f, d, 0.12), chord, 0.1),
    ], echo_beats=0.5, echo_gain=0.15)
    return normalize([m + 0.05 * h for m, h in zip(music, hats)], 0.7)


CLIPS = {
    "click": make_click,
    "selected": make_selected,
    "objective": make_objective,
    "win": make_win,
    "cock": make_cock,
    "cow": make_cow,
    "dance": make_dance,
    "crop_done": make_crop_done,
    "grain": make_grain,
    "harvester": make_harvester,
    "menu_music": make_menu_music,
    "farm_music": make_farm_music,
}


def write_wav(path, buf):
    frames = struct.pack("<%dh" % len(buf), *(max(-32767, min(32767, int(round(v * 32767)))) for v in buf))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(out, exist_ok=True)
    for name, make in CLIPS.items():
        buf = make()
        path = os.path.join(out, name + ".wav")
        write_wav(path, buf)
        print("%-11s %5.2f s %7d bytes" % (name, len(buf) / SR, os.path.getsize(path)))


if __name__ == "__main__":
    main()
