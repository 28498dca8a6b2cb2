#!/usr/bin/env python3
"""Draws the menu's pictures into content/ui/menu/: skin and shield previews, level button faces,
stars, the lock, buttons, tabs, the area backgrounds and the menu's backdrop. Buttons, tabs and
panels also get their nine-slice border, NAME.json beside NAME.png. Standard library only; run
from anywhere. The coin is the HUD's (hud/coin), the same everywhere."""

import json
import math
import os

from pngfile import rgba, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ui", "menu")


def coverage(distance):
    """Antialiased inside-ness of a signed distance (negative inside), in pixels."""
    return max(0.0, min(1.0, 0.5 - distance))


def over(top, bottom):
    """Composites colour `top` (with alpha) over `bottom`."""
    a = top[3] + bottom[3] * (1 - top[3])
    if a <= 0:
        return (0, 0, 0, 0)
    blend = [(top[i] * top[3] + bottom[i] * bottom[3] * (1 - top[3])) / a for i in range(3)]
    return tuple(blend) + (a,)


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def star(x, y, cx, cy, r):
    """Distance-like field of a five-pointed star (inner radius 0.45 r)."""
    angle = math.atan2(x - cx, -(y - cy))
    sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
    t = abs(sector - 0.5) * 2  # 0 at a valley, 1 at a point
    edge = r * (0.45 + 0.55 * t ** 1.6)
    return math.hypot(x - cx, y - cy) - edge


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def shade(color, amount):
    return tuple(min(1.0, c * amount) for c in color[:3]) + (color[3] if len(color) > 3 else 1.0,)


def layers(x, y, shapes):
    """shapes: list of (distance function, colour), bottom first."""
    out = (0, 0, 0, 0)
    for field, color in shapes:
        a = coverage(field(x, y)) * (color[3] if len(color) > 3 else 1.0)
        if a > 0:
            out = over(color[:3] + (a,), out)
    return out


def face(fill, rim):
    """A rounded button face with a rim and a top highlight, 128 x 128."""
    def pixel(x, y):
        light = mix(fill, shade(fill, 0.8), y / 128)
        return layers(x, y, [
            (lambda x, y: rounded_box(x, y, 64, 64, 60, 60, 22), rim + (1,)),
            (lambda x, y: rounded_box(x, y, 64, 62, 52, 52, 18), light + (1,)),
            (lambda x, y: rounded_box(x, y, 64, 34, 40, 12, 12), (1, 1, 1, 0.25)),
        ])
    return pixel


def hero_preview(body, trim):
    def pixel(x, y):
        return layers(x, y, [
            (lambda x, y: circle(x, y, 64, 64, 60), (0.93, 0.96, 1.0, 1)),
            (lambda x, y: rounded_box(x, y, 64, 86, 26, 32, 18), body + (1,)),
            (lambda x, y: rounded_box(x, y, 64, 78, 27, 5, 3), trim + (1,)),
            (lambda x, y: circle(x, y, 64, 38, 18), (1.0, 0.84, 0.68, 1)),
            (lambda x, y: circle(x, y, 57, 36, 2.5), (0.15, 0.15, 0.2, 1)),
            (lambda x, y: circle(x, y, 71, 36, 2.5), (0.15, 0.15, 0.2, 1)),
        ])
    return pixel


def shield_preview(rim, centre):
    def pixel(x, y):
        return layers(x, y, [
            (lambda x, y: circle(x, y, 64, 64, 60), (0.93, 0.96, 1.0, 1)),
            (lambda x, y: circle(x, y, 64, 64, 50), shade(rim, 0.75)),
            (lambda x, y: circle(x, y, 64, 64, 44), rim + (1,)),
            (lambda x, y: circle(x, y, 64, 64, 24), centre + (1,)),
            (lambda x, y: star(x, y, 64, 64, 16), (1, 1, 1, 0.9)),
            (lambda x, y: circle(x, y, 48, 44, 9), (1, 1, 1, 0.35)),
        ])
    return pixel


def star_picture(count):
    """`count` gold stars in a row on a clear 192 x 64 strip."""
    centres = {1: [96], 2: [70, 122], 3: [40, 96, 152]}[count]

    def pixel(x, y):
        shapes = []
        for cx in centres:
            shapes.append((lambda x, y, cx=cx: star(x, y, cx, 34, 28) - 2, (0.8, 0.45, 0.05, 1)))
            shapes.append((lambda x, y, cx=cx: star(x, y, cx, 34, 24), (1.0, 0.84, 0.15, 1)))
        return layers(x, y, shapes)
    return pixel


def lock(x, y):
    return layers(x, y, [
        (lambda x, y: abs(circle(x, y, 64, 52, 24)) - 7 if y < 60 else 99, (0.55, 0.6, 0.7, 1)),
        (lambda x, y: rounded_box(x, y, 64, 82, 34, 28, 8), (0.98, 0.78, 0.2, 1)),
        (lambda x, y: circle(x, y, 64, 78, 7), (0.45, 0.3, 0.05, 1)),
        (lambda x, y: rounded_box(x, y, 64, 92, 3, 10, 2), (0.45, 0.3, 0.05, 1)),
    ])


def locked_item(x, y):
    """A shop item not owned yet: a pale face under the lock."""
    return over(lock(x, y), face((0.78, 0.82, 0.9), (0.55, 0.6, 0.7))(x, y))


def marker(x, y):
    """The selection tick in a green badge."""
    def tick(x, y):
        def segment(ax, ay, bx, by):
            px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
            t = max(0, min(1, (px * vx + py * vy) / (vx * vx + vy * vy)))
            return math.hypot(px - vx * t, py - vy * t) - 7
        return min(segment(40, 66, 58, 84), segment(58, 84, 90, 46))
    return layers(x, y, [
        (lambda x, y: circle(x, y, 64, 64, 56), (0.1, 0.7, 0.35, 1)),
        (tick, (1, 1, 1, 1)),
    ])


def area_background(top, bottom):
    """A 256 x 256 sky gradient with soft hills."""
    def pixel(x, y):
        base = mix(top, bottom, y / 256) + (1,)
        hills = [
            (lambda x, y: circle(x, y, 40, 300, 110), shade(bottom, 0.85)),
            (lambda x, y: circle(x, y, 220, 320, 130), shade(bottom, 0.75)),
            (lambda x, y: circle(x, y, 200, 50, 22), (1, 1, 1, 0.35)),
        ]
        return over(layers(x, y, hills), base)
    return pixel


def backdrop(top, bottom):
    """The menu's full-screen backdrop, 144 x 256: a sky gradient over soft hills, nothing round
    that stretching on a tall screen would show."""
    def pixel(x, y):
        base = mix(top, bottom, y / 256) + (1,)
        hills = [
            (lambda x, y: (205 + 14 * math.sin(x / 23)) - y, shade(bottom, 0.9)),
            (lambda x, y: (228 + 10 * math.sin(x / 17 + 2)) - y, shade(bottom, 0.78)),
        ]
        return over(layers(x, y, hills), base)
    return pixel


def plain_panel(color):
    def pixel(x, y):
        return layers(x, y, [(lambda x, y: rounded_box(x, y, 64, 64, 63, 63, 20), color)])
    return pixel


HERO_SKINS = [((0.98, 0.62, 0.18), (0.85, 0.3, 0.1)), ((0.2, 0.55, 0.98), (0.1, 0.25, 0.6)),
              ((0.25, 0.8, 0.4), (0.1, 0.45, 0.2)), ((0.7, 0.35, 0.95), (0.4, 0.15, 0.6))]
SHIELD_SKINS = [((0.85, 0.16, 0.2), (0.95, 0.9, 0.85)), ((0.98, 0.8, 0.2), (0.85, 0.55, 0.05)),
                ((0.45, 0.85, 1.0), (0.15, 0.45, 0.85)), ((0.2, 0.75, 0.55), (0.05, 0.4, 0.3))]


# Nine-slice borders in pixels: left, bottom, right, top.
FACE_BORDER = [30, 30, 30, 30]
BORDERS = {name: FACE_BORDER for name in
           ("level_locked", "level_open", "level_finished", "button", "button_blue", "tab")}
BORDERS["panel"] = [24, 24, 24, 24]


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "level_locked": (128, 128, face((0.62, 0.66, 0.74), (0.42, 0.45, 0.52))),
        "level_open": (128, 128, face((0.25, 0.62, 1.0), (0.1, 0.35, 0.75))),
        "level_finished": (128, 128, face((0.3, 0.85, 0.4), (0.1, 0.55, 0.2))),
        "button": (128, 128, face((1.0, 0.7, 0.15), (0.85, 0.45, 0.05))),
        "button_blue": (128, 128, face((0.25, 0.62, 1.0), (0.1, 0.35, 0.75))),
        "item_locked": (128, 128, locked_item),
        "panel": (128, 128, plain_panel((1, 1, 1, 0.92))),
        "lock": (128, 128, lock),
        "marker": (128, 128, marker),
        "tab": (128, 128, face((1, 1, 1), (0.78, 0.8, 0.86))),
        "backdrop": (144, 256, backdrop((1.0, 0.75, 0.5), (0.95, 0.55, 0.35))),
        "area_1": (256, 256, area_background((0.45, 0.78, 1.0), (0.55, 0.9, 0.5))),
        "area_2": (256, 256, area_background((1.0, 0.75, 0.5), (0.95, 0.55, 0.35))),
        "area_3": (256, 256, area_background((0.98, 0.5, 0.42), (0.62, 0.2, 0.28))),
        "area_4": (256, 256, area_background((0.5, 0.76, 0.98), (0.84, 0.93, 1.0))),
        "area_5": (256, 256, area_background((0.2, 0.2, 0.46), (0.46, 0.32, 0.66))),
    }
    for n in (1, 2, 3):
        pictures["stars_%d" % n] = (192, 64, star_picture(n))
    for i, (body, trim) in enumerate(HERO_SKINS):
        pictures["skin_%d" % i] = (128, 128, hero_preview(body, trim))
    for i, (rim, centre) in enumerate(SHIELD_SKINS):
        pictures["shield_%d" % i] = (128, 128, shield_preview(rim, centre))
    for name, (w, h, pixel) in sorted(pictures.items()):
        write_png(os.path.join(OUT, name + ".png"), w, h,
                  rgba(w, h, lambda x, y: pixel(x + 0.5, y + 0.5)))
    for name, border in BORDERS.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(json.dumps({"border": border}) + "\n")


if __name__ == "__main__":
    main()
