#pragma once
// The arithmetic that turns a primitive and the drawing state into window-unit corners: the
// origin added, the scale applied around each primitive's anchor (a rectangle's position, an
// image's handle, a text's top-left corner), a line widened and lengthened so that both end
// pixels are covered, an ellipse as a ring of corners. Convex outlines can be cut to a clip
// rectangle and split into triangles here, so that clipping costs the renderer no state change.
// Pixel (i, j) covers [i, i+1) x [j, j+1). Knows nothing of GL; the GL backend only copies these
// points into its vertex batch.
#include "platform/graphics/draw.h"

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
// An image of this size whose handle lands on (x, y); it is scaled around the handle.
Quad ImageQuad(float handleX, float handleY, float width, float height, float x, float y,
               const DrawState& state);
// The glyph image of a text drawn at (x, y), its pen `penX` unscaled pixels along the line; the
// glyph and the pen are in the font's pixels, `density` of them a window unit.
Quad GlyphQuad(const Glyph& glyph, int penX, float density, float x, float y,
               const DrawState& state);
// A band of the line width along the line, from half a pixel before its first pixel's centre
// to half a pixel past its last one, so both end pixels are drawn.
Quad LineQuad(float x1, float y1, float x2, float y2, const DrawState& state);
// The corners of the polygon that stands for the ellipse inside the rectangle, in order around
// it (its last corner lies next to its first).
void OvalOutline(float x, float y, float width, float height, const DrawState& state,
                 std::vector<Point>& outline);
// The part of a convex polygon inside the clip rectangle. Corners inside are kept as they are;
// new corners lie exactly on the rectangle's edges, which fall between pixel centres, so the
// pixels covered are exactly those of the whole polygon that the rectangle holds. `scratch` is
// working space, passed in so that clipping every frame allocates nothing.
void ClipConvexPolygon(const std::vector<Point>& polygon, const Viewport& clip,
                       std::vector<Point>& clipped, std::vector<Point>& scratch);
// Triangles (three points each, appended) that fill a convex polygon using only its corners,
// swept from its top down so that they lie across it in wide slabs rather than as slivers.
void TriangulateConvexPolygon(const std::vector<Point>& polygon, std::vector<Point>& triangles);

} // namespace platform
