#!/usr/bin/env python3
"""Writes the application icon into assets/Icon/: cadexa-48.png, cadexa-64.png, cadexa-128.png,
cadexa-256.png and the scalable cadexa.svg. With `--png SIZE PATH` (repeatable) it writes only
those PNGs, as the browser's edition does for its web app icons at build time.

The motif is the game's keypad in its own colours: grey keys with a light top, one of them
flashing red, the point key with its dot, on a white tile with a grey rim. Every size is drawn
from the one list of shapes below, laid out on a 256-unit square, so the bitmaps and the SVG
never drift apart.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_writer import write_rgba  # noqa: E402
from supersample import render_layers  # noqa: E402

UNITS = 256
PNG_SIZES = (48, 64, 128, 256)

RIM = (150, 150, 150)
TILE = (250, 250, 250)
KEY = (184, 184, 184)
KEY_TOP = (214, 214, 214)  # the light the game lays over the top of every key
FLASH = (255, 0, 0)
FLASH_TOP = (255, 102, 102)
LABEL = (64, 64, 64)

KEYS_LEFT, KEYS_TOP = 32, 28
COLUMN, ROW = 64, 50  # pitch of the key grid
GAP = 6
KEY_RADIUS = 8
TOP_SHARE = 0.45  # of a key's height
FLASHING = (0, 1)  # column and row of the red key: the 4, as in the game's screenshot


class RoundedRect:
    """A rectangle with rounded corners; with `cut`, only its part above that height."""

    def __init__(self, x, y, width, height, radius, cut=None):
        self.x, self.y, self.w, self.h, self.r = x, y, width, height, radius
        self.cut = height if cut is None else cut

    def contains(self, x, y):
        if not (self.x <= x <= self.x + self.w and self.y <= y <= self.y + self.cut):
            return False
        cx = min(max(x, self.x + self.r), self.x + self.w - self.r)
        cy = min(max(y, self.y + self.r), self.y + self.h - self.r)
        return math.hypot(x - cx, y - cy) <= self.r

    def svg(self, fill):
        x, y, w, r = self.x, self.y, self.w, self.r
        if self.cut == self.h:
            return (f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{self.h:g}" '
                    f'rx="{r:g}" fill="{fill}"/>')
        bottom = y + self.cut
        return (f'<path d="M{x:g},{bottom:g}V{y + r:g}A{r:g},{r:g} 0 0 1 {x + r:g},{y:g}'
                f'H{x + w - r:g}A{r:g},{r:g} 0 0 1 {x + w:g},{y + r:g}V{bottom:g}Z" '
                f'fill="{fill}"/>')


class Circle:
    def __init__(self, cx, cy, radius):
        self.cx, self.cy, self.r = cx, cy, radius

    def contains(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) <= self.r

    def svg(self, fill):
        return f'<circle cx="{self.cx:g}" cy="{self.cy:g}" r="{self.r:g}" fill="{fill}"/>'


def key(column, row, span=1):
    """The layers of one key: its block and its light top."""
    x = KEYS_LEFT + column * COLUMN + GAP / 2
    y = KEYS_TOP + row * ROW + GAP / 2
    width = span * COLUMN - GAP
    height = ROW - GAP
    red = (column, row) == FLASHING
    return [((FLASH if red else KEY), RoundedRect(x, y, width, height, KEY_RADIUS)),
            ((FLASH_TOP if red else KEY_TOP),
             RoundedRect(x, y, width, height, KEY_RADIUS, cut=height * TOP_SHARE))]


def layers():
    """(colour, shape) pairs in painting order, in units of the 256-unit square."""
    result = [(RIM, RoundedRect(8, 8, 240, 240, 40)),
              (TILE, RoundedRect(14, 14, 228, 228, 34))]
    for row in range(3):
        for column in range(3):
            result += key(column, row)
    result += key(0, 3, span=2)
    result += key(2, 3)
    point_x = KEYS_LEFT + 2 * COLUMN + COLUMN / 2
    point_y = KEYS_TOP + 3 * ROW + ROW * 0.68
    result.append((LABEL, Circle(point_x, point_y, 7)))
    return result


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def write_svg(path):
    body = "\n".join("  " + shape.svg(hex_colour(colour)) for colour, shape in layers())
    with open(path, "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{UNITS}" height="{UNITS}" '
                  f'viewBox="0 0 {UNITS} {UNITS}">\n{body}\n</svg>\n')


def write_png(path, size):
    scale = UNITS / size
    scaled = [(colour, (lambda s: lambda x, y: s.contains(x * scale, y * scale))(shape))
              for colour, shape in layers()]
    # Fewer sub-samples at the large sizes, where an edge pixel is a small share of a key.
    rows = render_layers(size, size, scaled, RIM, 8 if size <= 64 else 4 if size <= 256 else 2)
    write_rgba(path, size, size, rows)


def main():
    arguments = sys.argv[1:]
    if arguments:
        if len(arguments) % 3 or any(flag != "--png" for flag in arguments[::3]):
            sys.exit("usage: make_app_icon.py [--png SIZE PATH]...")
        for size, path in zip(arguments[1::3], arguments[2::3]):
            write_png(path, int(size))
        return
    icon_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Icon")
    os.makedirs(icon_dir, exist_ok=True)
    for size in PNG_SIZES:
        write_png(os.path.join(icon_dir, f"cadexa-{size}.png"), size)
    write_svg(os.path.join(icon_dir, "cadexa.svg"))


if __name__ == "__main__":
    main()
