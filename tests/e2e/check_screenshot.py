#!/usr/bin/env python3
"""Checks the screenshots of a scripted run against what the game says it drew.

Each shot NAME.png comes with NAME.json: the screen size and, for every renderer the main camera
saw, its object's name, where the centre of its bounds lands on the screen (pixels, origin top
left) and its material's colour. The checks:

- aim.png: the floor's colour fills the near half of the floor, the arena's four walls show, and
  the dashed aim line shows bright dashes around its projected centre.
- aim.png also: the characters are drawn, each part in its own colour where it is projected: the
  hero's torso and headgear (the camera sees his back), each enemy's tunic.
- flight.png: every shield shows its colour at its projected position, and one of them has left
  the hero's hand.

- completed.png: after the first level is won, the completed panel's white window, its three
  stars, green next button and orange shop button show where the HUD's layout puts them.
- shop.png: after the shop button, the menu's backdrop and the shop's buy and reward buttons
  show.
- explosion.png: on the bomb level, a blast shows fire and smoke around its projected place and
  its debris has flown apart.
- glass.png: on the glass level, the broken pane's shards are in view, and where they lie the
  picture is clearly tinted blue with the floor showing through (neither pale grey nor opaque).
- pause.png, pause_tall.png (540 x 960 and 540 x 1170): the pause panel's window, its resume,
  restart and levels buttons and its two switches, both on.
- levels.png, levels_tall.png: the level grid reached from the pause panel on a fresh save: the
  first level's button is open (blue), the others grey with a gold lock.
- completed_tall.png: the completed card on the tall phone, its levels button inside the card
  with the card's white below it.
- area_1.png .. area_5.png: the first level of each area on the shipped content before the first
  press: the whole arena in view, the characters drawn, the floor and walls in the colours that
  the area's file names (and every area's floor its own colour), and the area's hint line on its
  bar.

The UI's places are in its reference units (1080 x 1920, scaled by the geometric mean of the
window's ratios to them, as the canvases do), so the checks hold at any window size.

Usage: check_screenshot.py DIR [CHECK...], CHECK one of the names in CHECKS (aim, flight,
completed, shop, explosion, glass, pause, pause_tall, levels, levels_tall, completed_tall,
areas; all when none is named). Prints one line per check and a summary; exits 1 on a failure.
"""

import json
import math
import struct
import sys
import zlib
from pathlib import Path


def read_png(path):
    """An 8-bit RGBA or RGB PNG as (width, height, rows of (r, g, b[, a]) tuples)."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: expected 8-bit RGBA or RGB")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + channels]) for x in range(width)])
        previous = line
    return width, height, rows


def chroma(rgb):
    total = sum(rgb) or 1
    return (rgb[0] / total, rgb[1] / total)


def near_colour(pixel, colour, tolerance=0.035):
    """Whether the pixel has the material's hue, however lit: its share of red and green."""
    want, got = chroma(colour[:3]), chroma([c / 255 for c in pixel[:3]])
    return max(sum(pixel[:3]), 1) > 120 and math.dist(want, got) < tolerance


def share(rows, points, test):
    hits = sum(1 for x, y in points if test(rows[y][x]))
    return hits / max(1, len(points))


def disc(cx, cy, radius, width, height):
    return [(x, y) for y in range(int(cy - radius), int(cy + radius) + 1)
            for x in range(int(cx - radius), int(cx + radius) + 1)
            if 0 <= x < width and 0 <= y < height and math.hypot(x - cx, y - cy) <= radius]


def objects(view, name):
    return [o for o in view["objects"] if o["name"] == name]


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def expect(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def check_arena(shot, view, rows, width, height, checks):
    """The whole arena in view: the floor's colour fills its near half and the four walls show.
    Returns the floor's view entry, if it is in view."""
    checks.expect((width, height) == (view["width"], view["height"]),
                  f"{shot} has the view's size")
    floor = objects(view, "Floor")
    checks.expect(len(floor) == 1, f"{shot}: the floor is in view")
    if floor:
        fx, fy = floor[0]["screen"]
        # Down to most of the way to the near wall, so the sample stays on the floor at any
        # aspect (a tall phone shows the arena in less of its height).
        near_wall = objects(view, "Near Wall")
        bottom = fy + 0.8 * (near_wall[0]["screen"][1] - fy) if near_wall else fy + height * 0.25
        near_half = [(x, y) for y in range(int(fy), int(bottom), 8)
                     for x in range(int(fx - width * 0.3), int(fx + width * 0.3), 8)]
        fraction = share(rows, near_half, lambda p: near_colour(p, floor[0]["color"]))
        checks.expect(fraction > 0.8,
                      f"{shot}: the floor's colour fills its near half ({fraction:.0%})")
    for wall in ("Left Wall", "Right Wall", "Far Wall", "Near Wall"):
        shown = objects(view, wall)
        checks.expect(len(shown) == 1 and 0 <= shown[0]["screen"][0] < width
                      and 0 <= shown[0]["screen"][1] < height,
                      f"{shot}: the arena's {wall.lower()} shows")
    return floor[0] if floor else None


def check_aim(folder, checks):
    width, height, rows = read_png(folder / "aim.png")
    view = json.loads((folder / "aim.json").read_text())
    check_arena("aim.png", view, rows, width, height, checks)
    check_characters(view, rows, width, height, checks)
    line = objects(view, "AimLine")
    checks.expect(len(line) == 1, "the aim line is in view")
    if line:
        x, y = line[0]["screen"]
        bright = share(rows, disc(x, y, 24, width, height), lambda p: min(p[:3]) > 225)
        checks.expect(bright > 0.03, f"the aim line's dashes show around it ({bright:.0%} bright)")


# The parts of the characters that the check looks for, by object name: the disc checked around
# each one's projected centre (pixels; a smaller part, a smaller sample) and the share of it that
# must show the part's colour. The view gives where a part projects, not whether a wall in front
# hides it, so the check keeps to the parts that stand above the level's walls: an enemy's hips
# drop behind an inner wall whenever it stands in a pocket.
CHARACTER_PARTS = [("Torso", 5, 0.3), ("Headgear", 4, 0.3), ("Chest", 4, 0.3)]


def check_characters(view, rows, width, height, checks):
    for name, radius, least in CHARACTER_PARTS:
        for part in objects(view, name):
            x, y = part["screen"]
            fraction = share(rows, disc(x, y, radius, width, height),
                             lambda p: near_colour(p, part["color"], 0.06))
            checks.expect(fraction > least,
                          f"the {name} shows its colour at ({x:.0f}, {y:.0f}): {fraction:.0%}")


def check_flight(folder, checks):
    width, height, rows = read_png(folder / "flight.png")
    view = json.loads((folder / "flight.json").read_text())
    shields = objects(view, "Shield")
    checks.expect(len(shields) >= 1, f"{len(shields)} shield(s) in view")
    for i, shield in enumerate(shields):
        x, y = shield["screen"]
        fraction = share(rows, disc(x, y, 6, width, height),
                         lambda p: near_colour(p, shield["color"], 0.06))
        checks.expect(fraction > 0.25,
                      f"shield {i} shows at its projected position ({x:.0f}, {y:.0f}): {fraction:.0%}")
    torso = objects(view, "Torso")
    if torso and shields:
        hx, hy = torso[0]["screen"]
        farthest = max(math.hypot(s["screen"][0] - hx, s["screen"][1] - hy) for s in shields)
        # 80 pixels of a 540-pixel-wide window, so it holds at any size
        least = 80 / 540 * width
        checks.expect(farthest > least,
                      f"a shield has left the hero ({farthest:.0f} px away, {least:.0f} needed)")


def is_fire(pixel):
    return pixel[0] > 190 and pixel[0] - pixel[2] > 90 and pixel[1] < pixel[0] - 25


def is_smoke(pixel):
    return max(pixel[:3]) < 140


def check_explosion(folder, checks):
    width, height, rows = read_png(folder / "explosion.png")
    view = json.loads((folder / "explosion.json").read_text())
    fires = objects(view, "Fire")
    checks.expect(len(fires) >= 1, f"{len(fires)} blast(s) in view")
    shares = [(share(rows, disc(*f["screen"], 40, width, height), is_fire),
               share(rows, disc(*f["screen"], 40, width, height), is_smoke)) for f in fires]
    best = max(shares, key=sum, default=(0, 0))
    checks.expect(sum(best) > 0.3 and max(s[0] for s in shares) > 0.05,
                  f"a blast shows fire and smoke ({best[0]:.0%} fire, {best[1]:.0%} smoke)")
    pieces = [o for o in view["objects"] if o["name"].startswith("Piece")]
    if fires and pieces:
        x, y = fires[0]["screen"]
        spread = max(math.hypot(p["screen"][0] - x, p["screen"][1] - y) for p in pieces)
        checks.expect(spread > 60, f"the debris has flown apart ({spread:.0f} px)")


def check_glass(folder, checks):
    width, height, rows = read_png(folder / "glass.png")
    view = json.loads((folder / "glass.json").read_text())
    shards = [o for o in view["objects"] if o["name"].startswith("Shard")]
    checks.expect(len(shards) >= 8, f"{len(shards)} glass shards in view")
    tints = sorted(rows[int(y)][int(x)][2] - rows[int(y)][int(x)][0]
                   for x, y in (s["screen"] for s in shards)
                   if 0 <= x < width and 0 <= y < height)
    tint = tints[len(tints) // 2] if tints else 0
    checks.expect(30 < tint < 110, f"the shards are tinted and clear (blue over red: {tint})")


def ui_scale(width, height):
    return math.sqrt(width / 1080 * height / 1920)


def near_rgb(pixel, colour, tolerance=40):
    """Whether a flat UI pixel has the colour drawn, within a small distance."""
    return math.dist(pixel[:3], colour) < tolerance


def ui_region(width, height, anchor, centre, size):
    """Sample points of a rectangle given in reference units from an anchor of the screen
    (fractions, origin top left), y growing downward."""
    scale = ui_scale(width, height)
    cx = anchor[0] * width + centre[0] * scale
    cy = anchor[1] * height + centre[1] * scale
    half_w, half_h = size[0] * scale / 2, size[1] * scale / 2
    return [(x, y) for y in range(int(cy - half_h), int(cy + half_h) + 1, 2)
            for x in range(int(cx - half_w), int(cx + half_w) + 1, 2)
            if 0 <= x < width and 0 <= y < height]


def check_ui(folder, shot, anchor, parts, checks):
    """Each part (name, centre, size, colour, least share) shows mostly its colour."""
    width, height, rows = read_png(folder / shot)
    for name, centre, size, colour, least in parts:
        points = ui_region(width, height, anchor, centre, size)
        fraction = share(rows, points, lambda p: near_rgb(p, colour))
        checks.expect(fraction > least, f"{shot}: the {name} shows ({fraction:.0%} of its colour)")


WHITE, STAR = (255, 255, 255), (255, 196, 36)


def check_completed(folder, checks):
    # The panel's window is centred, 900 x 1300; its parts sit from its centre.
    check_ui(folder, "completed.png", (0.5, 0.5), [
        ("window", (0, -10), (600, 60), WHITE, 0.9),
        ("first star", (-240, -320), (50, 50), STAR, 0.8),
        ("second star", (0, -350), (50, 50), STAR, 0.8),
        ("third star", (240, -320), (50, 50), STAR, 0.8),
        ("next button", (0, 110), (460, 110), (76, 200, 90), 0.6),
        ("shop button", (205, 330), (300, 100), (255, 140, 40), 0.6),
    ], checks)


def check_shop(folder, checks):
    # The menu's warm backdrop fills the screen; the shop's buttons hang from its top.
    check_ui(folder, "shop.png", (0, 0), [
        ("backdrop", (40, 600), (40, 200), (251, 175, 115), 0.9),
    ], checks)
    check_ui(folder, "shop.png", (0.5, 0), [
        ("buy button", (0, 1320), (460, 100), (219, 153, 33), 0.5),
        ("reward button", (0, 1490), (460, 80), (54, 134, 217), 0.5),
    ], checks)


BLUE, GREEN, LOCK_GOLD = (58, 148, 246), (76, 200, 90), (250, 199, 51)


def check_pause(shot):
    def check(folder, checks):
        # The window is centred, 900 x 1240.
        check_ui(folder, shot, (0.5, 0.5), [
            ("resume button", (0, -200), (460, 110), GREEN, 0.6),
            ("restart button", (-200, 5), (280, 90), BLUE, 0.6),
            ("levels button", (200, 5), (280, 90), BLUE, 0.6),
            ("sound switch, on", (185, 240), (40, 20), GREEN, 0.8),
            ("music switch, on", (185, 420), (40, 20), GREEN, 0.8),
            ("window below the switches", (0, 540), (600, 40), WHITE, 0.9),
        ], checks)
    return check


def check_levels(shot):
    def check(folder, checks):
        # The first area's buttons hang from the top: three columns 310 apart, the first row
        # 490 down, rows 310 apart; a lock's body sits low right on its button.
        parts = [("open first level", (-310, 490), (150, 150), BLUE, 0.5)]
        for number in (2, 3, 4, 8):
            row, column = divmod(number - 1, 3)
            centre = ((column - 1) * 310 + 67, 490 + row * 310 + 82)
            parts.append((f"lock of level {number}", centre, (50, 30), LOCK_GOLD, 0.6))
        check_ui(folder, shot, (0.5, 0), parts, checks)
    return check


def check_completed_tall(folder, checks):
    # The card is 900 x 1300 here: 650 each side of its centre.
    check_ui(folder, "completed_tall.png", (0.5, 0.5), [
        ("second star", (0, -350), (50, 50), STAR, 0.8),
        ("next button", (0, 110), (460, 110), GREEN, 0.6),
        ("levels button", (0, 500), (300, 100), BLUE, 0.6),
        ("card below the levels button", (0, 610), (600, 30), WHITE, 0.9),
    ], checks)


# The first level of each area, on the shipped content, shot before the first press.
AREAS = (1, 2, 3, 4, 5)
CONTENT = Path(__file__).resolve().parents[2] / "content"
HINT_BAR = (42, 49, 75)


def area_palette(area):
    """The colours that the area's file puts on its levels' floor and walls, by object kind."""
    area_file = json.loads((CONTENT / "ui" / "areas" / f"Classic_{area}.json").read_text())
    return {kind: json.loads((CONTENT / "materials" / f"{name}.json").read_text())["color"]
            for kind, name in area_file.get("materials", {}).items()}


def check_areas(folder, checks):
    floors = {}
    for area in AREAS:
        shot = f"area_{area}.png"
        width, height, rows = read_png(folder / shot)
        view = json.loads((folder / f"area_{area}.json").read_text())
        floor = check_arena(shot, view, rows, width, height, checks)
        check_characters(view, rows, width, height, checks)
        drawn = {"Floor": floor["color"][:3] if floor else None,
                 "Wall": next((o["color"][:3] for o in objects(view, "Far Wall")), None)}
        for kind, colour in area_palette(area).items():
            ok = drawn.get(kind) is not None and math.dist(drawn[kind], colour[:3]) < 1e-3
            checks.expect(ok, f"{shot}: the {kind.lower()} wears the area's colour {colour[:3]}")
        floors[area] = tuple(round(c, 3) for c in drawn["Floor"] or ())
        # The line about what the area brings in, on its bar high on the screen.
        check_ui(folder, shot, (0.5, 0.2), [("hint bar", (-420, 0), (80, 100), HINT_BAR, 0.9)],
                 checks)
        text = ui_region(width, height, (0.5, 0.2), (0, 0), (800, 50))
        lit = share(rows, text, lambda p: min(p[:3]) > 200)
        checks.expect(lit > 0.03, f"{shot}: the hint's line is written on its bar ({lit:.0%})")
    checks.expect(len(set(floors.values())) == len(AREAS),
                  f"each area has its own floor colour: {sorted(set(floors.values()))}")


CHECKS = {"aim": check_aim, "flight": check_flight, "completed": check_completed,
          "shop": check_shop, "explosion": check_explosion, "glass": check_glass,
          "pause": check_pause("pause.png"), "pause_tall": check_pause("pause_tall.png"),
          "levels": check_levels("levels.png"), "levels_tall": check_levels("levels_tall.png"),
          "completed_tall": check_completed_tall, "areas": check_areas}


def main():
    if len(sys.argv) < 2 or any(name not in CHECKS for name in sys.argv[2:]):
        print(__doc__)
        return 2
    folder = Path(sys.argv[1])
    checks = Checks()
    for check in (CHECKS[name] for name in sys.argv[2:] or CHECKS):
        try:
            check(folder, checks)
        except (OSError, ValueError, KeyError) as error:
            checks.expect(False, f"{getattr(check, '__name__', 'check')}: {error}")
    print(f"screenshots: {checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
