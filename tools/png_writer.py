"""Minimal PNG writer for the asset scripts: non-interlaced RGBA at 8 or 16 bits per channel.

Uses only zlib and struct so the assets can be rebuilt on any machine with Python 3.
Leaves out palettes, grey images, filters other than None and ancillary chunks on purpose:
the game's images need none of them.
"""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_COLOUR_TYPE_RGBA = 6


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_rgba(path, width, height, rows, bit_depth=8):
    """Writes rows (a list of `height` lists of (r, g, b, a) tuples) as an RGBA PNG.

    Channel values are taken as they are at the given bit depth (0..255 or 0..65535).
    """
    if bit_depth not in (8, 16):
        raise ValueError("bit depth must be 8 or 16")
    if len(rows) != height or any(len(row) != width for row in rows):
        raise ValueError("rows do not match the image size")
    sample = ">H" if bit_depth == 16 else ">B"
    limit = (1 << bit_depth) - 1
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type None
        for pixel in row:
            for value in pixel:
                if not 0 <= value <= limit:
                    raise ValueError(f"channel value {value} out of range")
                raw += struct.pack(sample, value)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, _COLOUR_TYPE_RGBA, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(_SIGNATURE)
        out.write(_chunk(b"IHDR", header))
        out.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(_chunk(b"IEND", b""))
