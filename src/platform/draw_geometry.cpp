#include "platform/draw_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// A box given relative to an anchor in unscaled pixels, scaled around the anchor.
Quad ScaledBox(float anchorX, float anchorY, float left, float top, float width, float height,
               const DrawState& state) {
    float x0 = anchorX + left * state.scaleX;
    float y0 = anchorY + top * state.scaleY;
    float x1 = anchorX + (left + width) * state.scaleX;
    float y1 = anchorY + (top + height) * state.scaleY;
    return Quad{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

} // namespace

Quad RectQuad(float x, float y, float width, float height, const DrawState& state) {
    return ScaledBox(x + state.originX, y + state.originY, 0, 0, width, height, state);
}

Quad ImageQuad(const Image& image, float x, float y, const DrawState& state) {
    return ScaledBox(x + state.originX, y + state.originY, -image.HandleX(), -image.HandleY(),
                     static_cast<float>(image.Width()), static_cast<float>(image.Height()), state);
}

Quad GlyphQuad(const Glyph& glyph, int penX, float x, float y, const DrawState& state) {
    return ScaledBox(x + state.originX, y + state.originY, static_cast<float>(penX + glyph.offsetX),
                     static_cast<float>(glyph.offsetY), static_cast<float>(glyph.width),
                     static_cast<float>(glyph.height), state);
}

Quad LineQuad(float x1, float y1, float x2, float y2, const DrawState& state) {
    // End points name pixels; their centres are half a pixel in.
    float ax = x1 + state.originX + 0.5f;
    float ay = y1 + state.originY + 0.5f;
    float bx = ax + (x2 - x1) * state.scaleX;
    float by = ay + (y2 - y1) * state.scaleY;
    float dx = bx - ax;
    float dy = by - ay;
    float length = std::hypot(dx, dy);
    // A line of one point is a dot: any direction will do.
    float ux = length > 0 ? dx / length : 1.0f;
    float uy = length > 0 ? dy / length : 0.0f;
    float half = std::max(state.lineWidth, 0.0f) * 0.5f;
    float ex = ux * 0.5f, ey = uy * 0.5f;  // half a pixel along the line
    float nx = -uy * half, ny = ux * half; // half the width across it
    return Quad{{{ax - ex + nx, ay - ey + ny},
                 {bx + ex + nx, by + ey + ny},
                 {bx + ex - nx, by + ey - ny},
                 {ax - ex - nx, ay - ey - ny}}};
}

void OvalTriangles(float x, float y, float width, float height, const DrawState& state,
                   std::vector<Point>& triangles) {
    float rx = width * 0.5f * state.scaleX;
    float ry = height * 0.5f * state.scaleY;
    float cx = x + state.originX + rx;
    float cy = y + state.originY + ry;
    // About two pixels of outline per segment, enough that no chord strays a visible amount.
    float around = std::numbers::pi_v<float> * (std::fabs(rx) + std::fabs(ry));
    float wanted = std::ceil(around / 2.0f);
    int segments = 12; // also for a size that is no number
    if (wanted > 12.0f) segments = wanted < 256.0f ? static_cast<int>(wanted) : 256;
    Point previous{cx + rx, cy};
    for (int i = 1; i <= segments; ++i) {
        float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        Point next{cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
        triangles.push_back({cx, cy});
        triangles.push_back(previous);
        triangles.push_back(next);
        previous = next;
    }
}

} // namespace platform
