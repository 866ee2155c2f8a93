#!/usr/bin/env python3
"""Writes the UI sprites under assets/sprites/: the eight badges, the steering wheel, the hand,
the tractor icon and the field map's arrow, as flat low-poly shapes in the game's palette (PNG via zlib, no libraries).

    python3 tools/gen_sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sprites")
N = 128  # pixels a side


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


def write_png(path, px):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def canvas():
    return [[(0, 0, 0, 0)] * N for _ in range(N)]


def polygon(px, pts, col):
    """Fills a convex or concave polygon (even-odd) given in 0..1 coordinates."""
    ps = [(x * N, y * N) for x, y in pts]
    for j in range(N):
        y = j + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(ps, ps[1:] + ps[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for i in range(max(0, int(math.ceil(a - 0.5))), min(N, int(math.floor(b - 0.5)) + 1)):
                px[j][i] = col


def ngon(cx, cy, r, n, turn=0.0):
    return [(cx + r * math.sin(turn + 2 * math.pi * k / n), cy - r * math.cos(turn + 2 * math.pi * k / n)) for k in range(n)]


def star(cx, cy, r, n=5, inner=0.45):
    pts = []
    for k in range(2 * n):
        rr = r if k % 2 == 0 else r * inner
        a = math.pi * k / n
        pts.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
    return pts


def badge(rim, face, emblem):
    px = canvas()
    polygon(px, ngon(0.5, 0.5, 0.48, 12), hexc(rim))
    polygon(px, ngon(0.5, 0.5, 0.40, 12, math.pi / 12), hexc(face))
    for pts, col in emblem:
        polygon(px, pts, hexc(col))
    return px


GOLD, DARK, WHITE = "#f2c01f", "#3c5a1e", "#efe5cf"


def wheat_ear():
    grains = [ngon(0.5 + dx, y, 0.05, 6) for y in (0.30, 0.40, 0.50) for dx in (-0.06, 0.06)]
    return [(g, "#e8c25a") for g in grains] + [([(0.48, 0.52), (0.52, 0.52), (0.52, 0.78), (0.48, 0.78)], "#9c6a3c")]


BADGES = {
    "badge_novice": badge("#9aa4aa", "#62a33d", [(star(0.5, 0.52, 0.22), WHITE)]),
    "badge_pro": badge("#c9302a", "#2f62b9", [(star(0.5, 0.52, 0.24), GOLD)]),
    "badge_master": badge(GOLD, "#a8392e", [(star(0.5, 0.52, 0.26, 6), GOLD), (ngon(0.5, 0.52, 0.08, 6), WHITE)]),
    "badge_innovative": badge("#2f62b9", "#efe5cf", [(ngon(0.5, 0.44, 0.16, 8), GOLD),
                                                      ([(0.44, 0.58), (0.56, 0.58), (0.55, 0.72), (0.45, 0.72)], "#5d646b")]),
    "badge_livestock": badge("#6a4527", "#efe5cf", [(ngon(0.5, 0.54, 0.2, 7), "#242424"), (ngon(0.42, 0.5, 0.06, 5), WHITE),
                                                     (ngon(0.58, 0.58, 0.05, 5), WHITE)]),
    "badge_trader": badge("#9a4b2c", GOLD, [(ngon(0.5, 0.5, 0.2, 10), "#d9a322"), (ngon(0.5, 0.5, 0.12, 10), GOLD)]),
    "badge_harvesting": badge("#3c8f3a", "#a9b552", wheat_ear()),
    "badge_rank": badge(GOLD, DARK, [(ngon(0.5, 0.52, 0.22, 5), GOLD)]),
}


def steering_wheel():
    px = canvas()
    polygon(px, ngon(0.5, 0.5, 0.48, 16), hexc("#242424"))
    polygon(px, ngon(0.5, 0.5, 0.38, 16), (0, 0, 0, 0))
    polygon(px, ngon(0.5, 0.5, 0.12, 8), hexc("#242424"))
    polygon(px, [(0.12, 0.46), (0.88, 0.46), (0.88, 0.54), (0.12, 0.54)], hexc("#242424"))
    polygon(px, [(0.46, 0.5), (0.54, 0.5), (0.54, 0.9), (0.46, 0.9)], hexc("#242424"))
    return px


def hand():
    px = canvas()
    polygon(px, [(0.3, 0.5), (0.7, 0.5), (0.74, 0.9), (0.26, 0.9)], (255, 255, 255, 255))
    polygon(px, [(0.42, 0.1), (0.56, 0.1), (0.56, 0.55), (0.42, 0.55)], (255, 255, 255, 255))
    return px


def tractor_icon():
    px = canvas()
    white = (255, 255, 255, 255)
    polygon(px, [(0.15, 0.45), (0.85, 0.45), (0.85, 0.7), (0.15, 0.7)], white)
    polygon(px, [(0.5, 0.2), (0.8, 0.2), (0.8, 0.45), (0.5, 0.45)], white)
    polygon(px, ngon(0.3, 0.72, 0.16, 10), hexc("#242424"))
    polygon(px, ngon(0.75, 0.76, 0.1, 10), hexc("#242424"))
    return px


def map_arrow():
    """The vehicle on the field map: a white arrow with a dark rim, nose up."""
    px = canvas()
    polygon(px, [(0.5, 0.02), (0.92, 0.95), (0.5, 0.74), (0.08, 0.95)], hexc("#242424"))
    polygon(px, [(0.5, 0.14), (0.8, 0.84), (0.5, 0.66), (0.2, 0.84)], (255, 255, 255, 255))
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = dict(BADGES, steering_wheel=steering_wheel(), hand=hand(), tractor_icon=tractor_icon(),
                   map_arrow=map_arrow())
    for name, px in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), px)
    print(f"wrote {len(sprites)} sprites to {OUT}")


if __name__ == "__main__":
    main()
