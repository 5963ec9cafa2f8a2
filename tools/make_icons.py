#!/usr/bin/env python3
"""Writes the eight slider icons into assets/Img/: speaker-0..3.png (53 x 60) and
speed-1..4.png (64 x 64).

Each icon is a set of grey shapes on a transparent ground, rendered by supersampling: a
pixel's alpha is the share of its sub-samples that fall inside a shape. The transparent
pixels carry the same grey, so smoothing a scaled icon never pulls a dark fringe in from them.

The game renders the same shapes itself when it draws the icons larger than these images
(src/cadexa/slider_icons.cpp); a unit test checks that its rendering at scale 1 is these files, so
a change to a shape here is made there too.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_writer import write_rgba  # noqa: E402
from supersample import render_layers  # noqa: E402

GREY = 96
SUBSAMPLES = 8  # per axis

SPEAKER_SIZE = (53, 60)
DOT_CENTRE = (15.0, 30.0)
DOT_RADIUS = 8.0
WAVE_RADII = (15.0, 24.5, 34.0)  # centre lines of the arcs, innermost first
WAVE_STROKE = 5.0
WAVE_HALF_ANGLE = math.radians(50.0)

SPEED_SIZE = (64, 64)
CHEVRON_WIDTH = 13.0  # from the open ends to the tip, along the centre line
CHEVRON_HALF_HEIGHT = 16.0
CHEVRON_STEP = 14.0  # from one chevron's tip to the next
CHEVRON_STROKE = 6.0


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def dot(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def arc(cx, cy, radius, stroke, half_angle):
    """A stroke along a circle arc opening to the right, with round ends."""
    half = stroke / 2.0
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a))
            for a in (-half_angle, half_angle)]

    def inside(x, y):
        dx, dy = x - cx, y - cy
        if abs(math.atan2(dy, dx)) <= half_angle and abs(math.hypot(dx, dy) - radius) <= half:
            return True
        return any(math.hypot(x - ex, y - ey) <= half for ex, ey in ends)

    return inside


def chevron(tip_x, cy, width, half_height, stroke):
    """Two strokes meeting in a point on the right, with round ends and joint."""
    half = stroke / 2.0
    back = tip_x - width

    def inside(x, y):
        return (segment_distance(x, y, back, cy - half_height, tip_x, cy) <= half
                or segment_distance(x, y, back, cy + half_height, tip_x, cy) <= half)

    return inside


def render(width, height, shapes):
    layers = [((GREY, GREY, GREY), shape) for shape in shapes]
    return render_layers(width, height, layers, (GREY, GREY, GREY), SUBSAMPLES)


def speaker_shapes(waves):
    cx, cy = DOT_CENTRE
    shapes = [dot(cx, cy, DOT_RADIUS)]
    shapes += [arc(cx, cy, r, WAVE_STROKE, WAVE_HALF_ANGLE) for r in WAVE_RADII[:waves]]
    return shapes


def speed_shapes(count):
    width, height = SPEED_SIZE
    # The group spans from the first chevron's back (less half a stroke) to the last tip
    # (plus half a stroke); centre that span in the image.
    span = (count - 1) * CHEVRON_STEP + CHEVRON_WIDTH + CHEVRON_STROKE
    first_tip = (width - span) / 2.0 + CHEVRON_STROKE / 2.0 + CHEVRON_WIDTH
    return [chevron(first_tip + i * CHEVRON_STEP, height / 2.0, CHEVRON_WIDTH,
                    CHEVRON_HALF_HEIGHT, CHEVRON_STROKE) for i in range(count)]


def main():
    img_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Img")
    os.makedirs(img_dir, exist_ok=True)
    for waves in range(4):
        w, h = SPEAKER_SIZE
        write_rgba(os.path.join(img_dir, f"speaker-{waves}.png"), w, h,
                   render(w, h, speaker_shapes(waves)))
    for count in range(1, 5):
        w, h = SPEED_SIZE
        write_rgba(os.path.join(img_dir, f"speed-{count}.png"), w, h,
                   render(w, h, speed_shapes(count)))


if __name__ == "__main__":
    main()
