#include "platform/graphics/draw_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

Quad ImageQuad(float handleX, float handleY, float width, float height, float x, float y,
               const DrawState& state) {
    return ScaledBox(x + state.originX, y + state.originY, -handleX, -handleY, width, height,
                     state);
}

Quad GlyphQuad(const Glyph& glyph, int penX, float density, float x, float y,
               const DrawState& state) {
    return ScaledBox(
        x + state.originX, y + state.originY, static_cast<float>(penX + glyph.offsetX) / density,
        static_cast<float>(glyph.offsetY) / density, static_cast<float>(glyph.width) / density,
        static_cast<float>(glyph.height) / density, state);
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

void OvalOutline(float x, float y, float width, float height, const DrawState& state,
                 std::vector<Point>& outline) {
    float rx = width * 0.5f * state.scaleX;
    float ry = height * 0.5f * state.scaleY;
    float cx = x + state.originX + rx;
    float cy = y + state.originY + ry;
    // About two pixels of outline per segment, enough that no chord strays a visible amount.
    float around = std::numbers::pi_v<float> * (std::fabs(rx) + std::fabs(ry));
    float wanted = std::ceil(around / 2.0f);
    int segments = 12; // also for a size that is no number
    if (wanted > 12.0f) segments = wanted < 256.0f ? static_cast<int>(wanted) : 256;
    outline.clear();
    outline.push_back({cx + rx, cy});
    for (int i = 1; i <= segments; ++i) {
        float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
}

namespace {

// One edge of the clip rectangle: which side of it is kept, and where a crossing lands on it.
struct ClipEdge {
    bool vertical; // x = at, else y = at
    float at;
    bool keepAbove; // keeps x >= at (or y >= at), else x <= at (or y <= at)

    bool Keeps(Point p) const {
        float value = vertical ? p.x : p.y;
        return keepAbove ? value >= at : value <= at;
    }
    // The crossing of the segment with the edge, computed from the end that is kept so that
    // the result does not depend on the direction the segment is walked.
    Point Crossing(Point kept, Point other) const {
        if (vertical) {
            float t = (at - kept.x) / (other.x - kept.x);
            return {at, kept.y + t * (other.y - kept.y)};
        }
        float t = (at - kept.y) / (other.y - kept.y);
        return {kept.x + t * (other.x - kept.x), at};
    }
};

void ClipAgainst(const ClipEdge& edge, const std::vector<Point>& in, std::vector<Point>& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        Point current = in[i];
        Point next = in[(i + 1) % in.size()];
        bool keepCurrent = edge.Keeps(current);
        bool keepNext = edge.Keeps(next);
        if (keepCurrent) out.push_back(current);
        if (keepCurrent && !keepNext) out.push_back(edge.Crossing(current, next));
        if (!keepCurrent && keepNext) out.push_back(edge.Crossing(next, current));
    }
}

} // namespace

void ClipConvexPolygon(const std::vector<Point>& polygon, const Viewport& clip,
                       std::vector<Point>& clipped, std::vector<Point>& scratch) {
    // Widened before the sums, so that a rectangle near the integer limits cannot overflow.
    const float left = static_cast<float>(clip.x);
    const float top = static_cast<float>(clip.y);
    const float right = static_cast<float>(int64_t{clip.x} + std::max(clip.width, 0));
    const float bottom = static_cast<float>(int64_t{clip.y} + std::max(clip.height, 0));
    const ClipEdge edges[] = {
        {true, left, true}, {true, right, false}, {false, top, true}, {false, bottom, false}};
    clipped = polygon;
    for (const ClipEdge& edge : edges) {
        if (clipped.empty()) break;
        ClipAgainst(edge, clipped, scratch);
        std::swap(clipped, scratch);
    }
}

void TriangulateConvexPolygon(const std::vector<Point>& polygon, std::vector<Point>& triangles) {
    const size_t n = polygon.size();
    if (n < 3) return;
    size_t top = 0;
    for (size_t i = 1; i < n; ++i) {
        const Point& p = polygon[i];
        const Point& best = polygon[top];
        if (p.y < best.y || (p.y == best.y && p.x < best.x)) top = i;
    }
    // Two chains run down from the top corner, one each way round; each step takes the higher
    // of their next corners and closes the triangle between the chains' current corners.
    size_t forward = top;
    size_t backward = top;
    for (size_t taken = 1; taken < n; ++taken) {
        size_t nextForward = (forward + 1) % n;
        size_t nextBackward = (backward + n - 1) % n;
        bool takeForward = polygon[nextForward].y <= polygon[nextBackward].y;
        size_t next = takeForward ? nextForward : nextBackward;
        if (forward != backward) {
            triangles.push_back(polygon[forward]);
            triangles.push_back(polygon[backward]);
            triangles.push_back(polygon[next]);
        }
        (takeForward ? forward : backward) = next;
    }
}

} // namespace platform
