#include "platform/graphics/draw_geometry.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

// Twice the signed area of a triangle: which side of a -> b the point c lies on.
float Cross(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(Point p, Point a, Point b, Point c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// How many of the triangles hold each pixel centre of a width x height area, row by row.
std::vector<int> CoverageOf(const std::vector<Point>& triangles, int width, int height) {
    std::vector<int> coverage(static_cast<size_t>(width * height), 0);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (InTriangle({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                               triangles[t], triangles[t + 1], triangles[t + 2]))
                    ++coverage[static_cast<size_t>(y * width + x)];
    return coverage;
}

// Which pixel centres a convex polygon holds, within the clip rectangle.
std::vector<int> CentresInside(const std::vector<Point>& polygon, const Viewport& clip, int width,
                               int height) {
    std::vector<int> inside(static_cast<size_t>(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            bool in =
                p.x > static_cast<float>(clip.x) && p.x < static_cast<float>(clip.x + clip.width) &&
                p.y > static_cast<float>(clip.y) && p.y < static_cast<float>(clip.y + clip.height);
            for (size_t i = 0; in && i < polygon.size(); ++i)
                in = Cross(polygon[i], polygon[(i + 1) % polygon.size()], p) >= 0;
            inside[static_cast<size_t>(y * width + x)] = in ? 1 : 0;
        }
    return inside;
}

// Corners at quarter pixels, so no pixel centre lies on an edge and coverage is unambiguous.
// Clockwise on the screen (y down), as OvalOutline turns.
const std::vector<Point> PENTAGON = {
    {10.25f, 2.25f}, {18.75f, 8.25f}, {15.25f, 17.75f}, {4.75f, 17.25f}, {1.25f, 7.75f}};

TEST(ConvexPolygons, ClippedAndSplitTheyCoverEveryPixelCentreOfThePartInsideExactlyOnce) {
    struct Case {
        const char* name;
        Viewport clip;
    } cases[] = {
        {"clip far larger", {-100, -100, 300, 300}},
        {"cut on the left and at the top", {5, 6, 40, 40}},
        {"cut on all four sides", {4, 5, 9, 8}},
        {"a clip inside the polygon", {8, 8, 3, 4}},
        {"a clip beside it", {30, 0, 10, 10}},
        {"a clip of no width", {8, 8, 0, 5}},
    };
    for (const Case& c : cases) {
        std::vector<Point> clipped, scratch, triangles;
        ClipConvexPolygon(PENTAGON, c.clip, clipped, scratch);
        TriangulateConvexPolygon(clipped, triangles);
        EXPECT_EQ(CoverageOf(triangles, 24, 24), CentresInside(PENTAGON, c.clip, 24, 24)) << c.name;
    }
}

TEST(ConvexPolygons, KeepTheCornersInsideAndPutNewOnesOnTheClipEdges) {
    std::vector<Point> clipped, scratch;
    ClipConvexPolygon(PENTAGON, Viewport{0, 0, 24, 10}, clipped, scratch);
    // The three corners above y = 10 stay as they were; the edges crossing it end on it.
    int onEdge = 0, kept = 0;
    for (Point p : clipped) {
        if (p.y == 10.0f) ++onEdge;
        for (Point corner : PENTAGON)
            if (p.x == corner.x && p.y == corner.y) ++kept;
    }
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(onEdge, 2);
    EXPECT_EQ(clipped.size(), 5u);
}

TEST(ConvexPolygons, SplitFromTheTopInWideSlabsWithFewerThanThreeCornersGivingNothing) {
    std::vector<Point> triangles;
    TriangulateConvexPolygon({{0, 0}, {5, 5}}, triangles);
    EXPECT_TRUE(triangles.empty());
    // A tall rectangle: its two triangles each span its whole width.
    TriangulateConvexPolygon({{0, 0}, {10, 0}, {10, 40}, {0, 40}}, triangles);
    ASSERT_EQ(triangles.size(), 6u);
    for (size_t t = 0; t < triangles.size(); t += 3) {
        float left = triangles[t].x, right = triangles[t].x;
        for (size_t i = t; i < t + 3; ++i) {
            left = std::min(left, triangles[i].x);
            right = std::max(right, triangles[i].x);
        }
        EXPECT_EQ(right - left, 10.0f);
    }
}

TEST(OvalOutline, RingsTheEllipseWithAboutTwoPixelsOfOutlinePerSegment) {
    struct Case {
        float width, height;
        size_t corners; // segments + 1: the last corner lies next to the first
    } cases[] = {
        {4, 4, 13},        // never fewer than 12 segments
        {60, 40, 80},      // pi * (30 + 20) / 2 rounded up
        {2000, 2000, 257}, // never more than 256
    };
    DrawState state;
    std::vector<Point> outline;
    for (const Case& c : cases) {
        OvalOutline(10, 20, c.width, c.height, state, outline);
        ASSERT_EQ(outline.size(), c.corners) << c.width;
        EXPECT_FLOAT_EQ(outline.front().x, 10 + c.width);
        EXPECT_FLOAT_EQ(outline.front().y, 20 + c.height / 2);
        EXPECT_NEAR(outline.back().x, outline.front().x, 1e-3f * c.width);
        EXPECT_NEAR(outline.back().y, outline.front().y, 1e-3f * c.height);
        for (Point p : outline) {
            const float dx = (p.x - 10 - c.width / 2) / (c.width / 2);
            const float dy = (p.y - 20 - c.height / 2) / (c.height / 2);
            EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 1e-4f);
        }
    }
}

} // namespace
} // namespace platform
