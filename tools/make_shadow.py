#!/usr/bin/env python3
"""Writes assets/Img/shadow.png: the 20 x 1 strip drawn along the keypad's edges.

Black, darkest on the left and fading to nothing; the last pixel is white and fully
transparent. Stored with 16 bits per channel, each value v*257, so both the high byte and an
exact 8-bit reduction give back the 8-bit ramp below.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_writer import write_rgba  # noqa: E402

ALPHA_RAMP = [250, 242, 230, 217, 204, 191, 179, 166, 153, 140,
              128, 115, 102, 89, 77, 64, 51, 26, 13, 0]


def main():
    out_path = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                            "..", "assets", "Img", "shadow.png")
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    row = [(0, 0, 0, a * 257) for a in ALPHA_RAMP[:-1]]
    row.append((0xFFFF, 0xFFFF, 0xFFFF, 0))
    write_rgba(out_path, len(row), 1, [row], bit_depth=16)


if __name__ == "__main__":
    main()
