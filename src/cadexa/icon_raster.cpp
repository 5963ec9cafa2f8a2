#include "cadexa/icon_raster.h"

#include "cadexa/int_math.h"

#include <algorithm>
#include <cmath>

namespace cadexa {
namespace {

constexpr int32_t SUBSAMPLES = 8; // per axis
constexpr int32_t ALL_SAMPLES = SUBSAMPLES * SUBSAMPLES;
// Makes up for rounding in the distances, so that an edge pixel is never taken for a whole one.
constexpr double EDGE_MARGIN = 1e-6;

// Maps the rendered image's pixel coordinates to the icon's own, around the handle.
struct Mapping {
    double handleX, handleY;           // in the icon's units
    double pixelHandleX, pixelHandleY; // in the image's pixels
    double scaleX, scaleY;

    double X(double px) const { return handleX + (px - pixelHandleX) / scaleX; }
    double Y(double py) const { return handleY + (py - pixelHandleY) / scaleY; }
};

// The sub-samples of pixel (px, py) inside one of the shapes, which are those whose edges
// cross the pixel.
int32_t CoveredSamples(const std::vector<const IconShape*>& shapes, const Mapping& map, int32_t px,
                       int32_t py) {
    int32_t covered = 0;
    for (int32_t sy = 0; sy < SUBSAMPLES; ++sy) {
        const double y = map.Y(py + (sy + 0.5) / SUBSAMPLES);
        for (int32_t sx = 0; sx < SUBSAMPLES; ++sx) {
            const double x = map.X(px + (sx + 0.5) / SUBSAMPLES);
            covered += std::any_of(shapes.begin(), shapes.end(), [&](const IconShape* shape) {
                return DistanceOutside(*shape, x, y) <= 0.0;
            });
        }
    }
    return covered;
}

// 255 for a pixel wholly inside a shape, 0 for one outside all; else its sub-samples decide.
uint8_t Coverage(const IconDrawing& icon, const Mapping& map, double halfDiagonal, int32_t px,
                 int32_t py, std::vector<const IconShape*>& crossing) {
    crossing.clear();
    const double x = map.X(px + 0.5);
    const double y = map.Y(py + 0.5);
    for (const IconShape& shape : icon.shapes) {
        const double distance = DistanceOutside(shape, x, y);
        if (distance < -halfDiagonal) return 255;
        if (distance <= halfDiagonal) crossing.push_back(&shape);
    }
    if (crossing.empty()) return 0;
    const int32_t covered = CoveredSamples(crossing, map, px, py);
    return static_cast<uint8_t>((covered * 255 + ALL_SAMPLES / 2) / ALL_SAMPLES);
}

} // namespace

RasterIcon RasteriseIcon(const IconDrawing& icon, double scaleX, double scaleY) {
    RasterIcon out;
    out.handleX = TruncToInt(std::round(icon.handleX * scaleX));
    out.handleY = TruncToInt(std::round(icon.handleY * scaleY));
    out.width = out.handleX + TruncToInt(std::ceil((icon.width - icon.handleX) * scaleX));
    out.height = out.handleY + TruncToInt(std::ceil((icon.height - icon.handleY) * scaleY));
    const Mapping map{static_cast<double>(icon.handleX),
                      static_cast<double>(icon.handleY),
                      static_cast<double>(out.handleX),
                      static_cast<double>(out.handleY),
                      scaleX,
                      scaleY};
    // Every point of a pixel lies within this distance of its centre, in the icon's units.
    const double halfDiagonal = 0.5 * std::hypot(1.0 / scaleX, 1.0 / scaleY) + EDGE_MARGIN;

    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    std::vector<const IconShape*> crossing;
    crossing.reserve(icon.shapes.size());
    uint8_t* pixel = out.rgba.data();
    for (int32_t py = 0; py < out.height; ++py)
        for (int32_t px = 0; px < out.width; ++px, pixel += 4) {
            pixel[0] = pixel[1] = pixel[2] = ICON_GREY;
            pixel[3] = Coverage(icon, map, halfDiagonal, px, py, crossing);
        }
    return out;
}

} // namespace cadexa
