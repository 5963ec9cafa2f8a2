"""Renders shapes into RGBA pixel rows by supersampling, for the image scripts.

A shape is a function (x, y) -> bool in pixel units. Layers, (colour, shape) pairs, are painted
in order, each over the ones before it. A pixel's colour is the mean colour of its sub-samples
that some layer covers and its alpha is their share. Pixels that no layer touches carry the
ground colour, so smoothing a scaled image never pulls a dark fringe in from them.
"""


def render_layers(width, height, layers, ground, subsamples=8):
    total = subsamples * subsamples
    topmost_first = list(reversed(layers))
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            covered = 0
            sums = [0, 0, 0]
            for sy in range(subsamples):
                y = py + (sy + 0.5) / subsamples
                for sx in range(subsamples):
                    x = px + (sx + 0.5) / subsamples
                    for colour, shape in topmost_first:
                        if shape(x, y):
                            covered += 1
                            for i in range(3):
                                sums[i] += colour[i]
                            break
            if covered:
                rgb = tuple((2 * s + covered) // (2 * covered) for s in sums)
            else:
                rgb = tuple(ground)
            row.append(rgb + ((covered * 255 + total // 2) // total,))
        rows.append(row)
    return rows
