#!/usr/bin/env python3
"""Writes the HUD's pictures (panels, buttons, stars, coin, throw icons) into content/ui/hud/ (sprite names "hud/NAME").

Standard library only: shapes are signed-distance functions sampled 3 x 3 per pixel, so edges
stay crisp at any size, and the PNG writer is zlib over RGBA rows.
Run from anywhere: python3 tools/gen/ui_images.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ui", "hud")
SAMPLES = 3

WHITE = (255, 255, 255)
GOLD = (255, 196, 36)
GOLD_DARK = (222, 140, 20)
GREY = (92, 98, 120)
GREEN = (76, 200, 90)
BLUE = (58, 148, 246)
ORANGE = (255, 140, 40)
RED = (240, 72, 88)
INK = (36, 40, 64)


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4])
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def star_polygon(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(a), cy - radius * math.sin(a)))
    return points


def inside_polygon(px, py, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def render(size, layers):
    """layers: list of (inside(px, py) -> bool, (r, g, b)), drawn in order, later on top."""
    width, height = size
    pixels = bytearray(width * height * 4)
    step = 1.0 / SAMPLES
    for y in range(height):
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px, py = x + (sx + 0.5) * step, y + (sy + 0.5) * step
                    colour = None
                    for inside, rgb in layers:
                        if inside(px, py):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            o = (y * width + x) * 4
            if acc[3]:
                pixels[o:o + 4] = bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                                         round(acc[2] / acc[3]), round(255 * acc[3] / n)))
    return pixels


def box(w, h, inset, radius):
    return lambda px, py: rounded_box(px, py, w / 2, h / 2, w / 2 - inset, h / 2 - inset,
                                      radius) <= 0


def button(colour):
    w, h = 256, 112
    shade = tuple(int(c * 0.72) for c in colour)
    top = lambda px, py: rounded_box(px, py, w / 2, h / 2 - 5, w / 2 - 4, h / 2 - 9, 30) <= 0
    return (w, h), [(box(w, h, 2, 32), shade), (top, colour)]


def star(fill, edge):
    s = 128
    outer = star_polygon(s / 2, s / 2 + 4, 60, 26)
    body = star_polygon(s / 2, s / 2 + 4, 50, 21)
    return (s, s), [(lambda px, py: inside_polygon(px, py, outer), edge),
                    (lambda px, py: inside_polygon(px, py, body), fill)]


def coin():
    s = 96
    return (s, s), [(lambda px, py: circle(px, py, 48, 48, 46) <= 0, GOLD_DARK),
                    (lambda px, py: circle(px, py, 48, 48, 38) <= 0, GOLD),
                    (lambda px, py: rounded_box(px, py, 48, 48, 7, 20, 6) <= 0, GOLD_DARK)]


def throw_icon(colour, mark):
    s = 100
    layers = [(lambda px, py: circle(px, py, 50, 50, 47) <= 0, INK),
              (lambda px, py: circle(px, py, 50, 50, 40) <= 0, colour),
              (lambda px, py: circle(px, py, 50, 50, 22) <= 0, WHITE),
              (lambda px, py: circle(px, py, 50, 50, 14) <= 0, colour)]
    if mark:
        layers += [(lambda px, py: rounded_box(px, py, 50, 50, 18, 5, 2) <= 0, WHITE),
                   (lambda px, py: rounded_box(px, py, 50, 50, 5, 18, 2) <= 0, WHITE)]
    return (s, s), layers


PICTURES = {
    "panel": ((256, 256), [(box(256, 256, 0, 48), INK), (box(256, 256, 10, 40), WHITE)]),
    "dim": ((8, 8), [(lambda px, py: True, WHITE)]),
    "bar": ((256, 96), [(box(256, 96, 0, 48), INK)]),
    "button_green": button(GREEN),
    "button_blue": button(BLUE),
    "button_orange": button(ORANGE),
    "button_red": button(RED),
    "star": star(GOLD, GOLD_DARK),
    "star_empty": star((200, 204, 220), GREY),
    "coin": coin(),
    "throw_icon": throw_icon(BLUE, False),
    "extra_throw_icon": throw_icon(ORANGE, True),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (size, layers) in PICTURES.items():
        write_png(os.path.join(OUT, name + ".png"), size[0], size[1], render(size, layers))


if __name__ == "__main__":
    main()
