#pragma once
// The arithmetic that turns a primitive and the drawing state into window-pixel corners: the
// origin added, the scale applied around each primitive's anchor (a rectangle's position, an
// image's handle, a text's top-left corner), a line widened and lengthened so that both end
// pixels are covered, an ellipse cut into triangles. Pixel (i, j) covers [i, i+1) x [j, j+1).
// Knows nothing of GL; the GL backend only copies these points into its vertex batch.
#include "platform/draw.h"

#include <vector>

namespace platform {

struct Point {
    float x = 0;
    float y = 0;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left of the unscaled shape
// (a negative scale mirrors them, so "top-left" may land on the right).
struct Quad {
    Point corners[4];
};

Quad RectQuad(float x, float y, float width, float height, const DrawState& state);
// The handle lands on (x, y); the image is scaled around it.
Quad ImageQuad(const Image& image, float x, float y, const DrawState& state);
// The glyph image of a text drawn at (x, y), its pen `penX` unscaled pixels along the line.
Quad GlyphQuad(const Glyph& glyph, int penX, float x, float y, const DrawState& state);
// A band of the line width along the line, from half a pixel before its first pixel's centre
// to half a pixel past its last one, so both end pixels are drawn.
Quad LineQuad(float x1, float y1, float x2, float y2, const DrawState& state);
// Triangles (three points each) that fill the ellipse inside the rectangle.
void OvalTriangles(float x, float y, float width, float height, const DrawState& state,
                   std::vector<Point>& triangles);

} // namespace platform
