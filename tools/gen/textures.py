#!/usr/bin/env python3
"""Writes the game's textures into content/textures/ as RGBA PNGs.

Run by hand from anywhere: python3 tools/gen/textures.py. The output is the same on every run,
so regenerating leaves git clean unless this script changed.

- dash: one dash and its gap along u, for the aim line (the line repeats it along its length).
- particle: a soft round spot for sparks and smoke.
- ring: a thin bright ring, for the flash of an explosion.
- shield: the face of a round shield (rim, boss and a cross), white so materials tint it.
"""

import math
from pathlib import Path

from pngfile import rgba, write_png

OUT = Path(__file__).resolve().parents[2] / "content" / "textures"


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def dash(x, y, width=64, height=16):
    # A rounded dash over the first 55% of u, with soft ends and edges so it stays smooth when
    # the line is thin or far away.
    u = (x + 0.5) / width
    v = (y + 0.5) / height
    length = 0.55
    across = 1 - smooth(0.30, 0.46, abs(v - 0.5))
    along = smooth(0.0, 0.08, u) * (1 - smooth(length - 0.08, length, u))
    return (1, 1, 1, across * along)


def particle(x, y, size=64):
    d = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
    a = max(0.0, 1 - d) ** 2
    return (1, 1, 1, a)


def ring(x, y, size=64):
    d = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
    a = math.exp(-((d - 0.8) / 0.09) ** 2) * (1 - smooth(0.95, 1.0, d))
    return (1, 1, 1, a)


def shield(x, y, size=128):
    dx = (x + 0.5) / size - 0.5
    dy = (y + 0.5) / size - 0.5
    d = math.hypot(dx, dy) * 2
    shade = 1.0
    if d > 0.82:
        shade = 0.78  # rim
    elif d < 0.22:
        shade = 0.86 - 0.25 * d  # boss
    elif min(abs(dx), abs(dy)) < 0.045:
        shade = 0.9  # cross
    return (shade, shade, shade, 1)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "dash.png", 64, 16, rgba(64, 16, dash))
    write_png(OUT / "particle.png", 64, 64, rgba(64, 64, particle))
    write_png(OUT / "ring.png", 64, 64, rgba(64, 64, ring))
    write_png(OUT / "shield.png", 128, 128, rgba(128, 128, shield))


if __name__ == "__main__":
    main()
