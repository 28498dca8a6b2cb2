#!/usr/bin/env python3
"""Writes the HUD's pictures (panels, buttons, stars, coin, throw icons, pause, switches, the
first-time hint's finger and touch ring) into content/ui/hud/ (sprite names "hud/NAME").

Panels, bars and buttons also get their nine-slice border, NAME.json beside NAME.png: the
corners that keep their size when the picture is stretched.

Standard library only: shapes are signed-distance functions sampled 3 x 3 per pixel, so edges
stay crisp at any size, and the PNG writer is zlib over RGBA rows.
Run from anywhere: python3 tools/gen/ui_images.py
"""
import json
import math
import os

from pngfile import write_png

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


def pause_button():
    s = 112
    bar = lambda cx: (lambda px, py: rounded_box(px, py, cx, 54, 8, 22, 4) <= 0)
    return (s, s), [(lambda px, py: circle(px, py, 56, 56, 54) <= 0, INK),
                    (lambda px, py: circle(px, py, 56, 52, 48) <= 0, BLUE),
                    (bar(44), WHITE), (bar(68), WHITE)]


def switch(on):
    w, h = 128, 64
    track = GREEN if on else GREY
    knob_x = w - 32 if on else 32
    return (w, h), [(box(w, h, 0, 32), INK), (box(w, h, 5, 27), track),
                    (lambda px, py: circle(px, py, knob_x, 32, 22) <= 0, WHITE)]


def finger():
    """A white-gloved hand pointing up, its fingertip (the point it presses) at x 42 of 128, y 6."""
    w, h = 128, 160
    parts = lambda grow: [
        lambda px, py: rounded_box(px, py, 42, 52, 15 + grow, 46 + grow, 15 + grow) <= 0,  # index
        lambda px, py: rounded_box(px, py, 72, 122, 42 + grow, 32 + grow, 24 + grow) <= 0,  # palm
        lambda px, py: rounded_box(px, py, 68, 92, 11 + grow, 14 + grow, 11 + grow) <= 0,
        lambda px, py: rounded_box(px, py, 90, 94, 11 + grow, 14 + grow, 11 + grow) <= 0,
        lambda px, py: rounded_box(px, py, 110, 100, 10 + grow, 13 + grow, 10 + grow) <= 0,
        lambda px, py: rounded_box(px, py, 20, 118, 12 + grow, 20 + grow, 12 + grow) <= 0,  # thumb
    ]
    return (w, h), [(part, INK) for part in parts(6)] + [(part, WHITE) for part in parts(0)]


def touch_ring():
    s = 128
    return (s, s), [(lambda px, py: 44 <= math.hypot(px - 64, py - 64) <= 58, WHITE)]


PICTURES = {
    # Small, as it is always sliced: a short middle never needs shrinking into a low row.
    "panel": ((128, 128), [(box(128, 128, 0, 48), INK), (box(128, 128, 10, 40), WHITE)]),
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
    "pause": pause_button(),
    "switch_on": switch(True),
    "switch_off": switch(False),
    "finger": finger(),
    "touch_ring": touch_ring(),
}

# Nine-slice borders in pixels: left, bottom, right, top.
BUTTON_BORDER = [36, 40, 36, 36]
BORDERS = {
    "panel": [52, 52, 52, 52],
    "bar": [48, 48, 48, 48],
    "button_green": BUTTON_BORDER,
    "button_blue": BUTTON_BORDER,
    "button_orange": BUTTON_BORDER,
    "button_red": BUTTON_BORDER,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (size, layers) in PICTURES.items():
        write_png(os.path.join(OUT, name + ".png"), size[0], size[1], render(size, layers))
    for name, border in BORDERS.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(json.dumps({"border": border}) + "\n")


if __name__ == "__main__":
    main()
