#pragma once
// Renders an icon's shapes (slider_icons.h) into RGBA pixels at any scale; at scale 1 it makes the
// shipped images (tools/make_icons.cpp). 8 x 8 sub-samples a pixel, the alpha the share of them
// inside a shape, the colour the icons' grey everywhere, so that smoothing never pulls in a dark
// fringe. Only pixels that an edge crosses are sub-sampled, which keeps a screen-sized icon
// cheap. The handle is put on whole pixels, so that an icon drawn unscaled at a whole position
// lands texel on pixel and is as sharp as it was rendered. No drawing layer here.
#include "cadexa/slider_icons.h"

#include <cstdint>
#include <vector>

namespace cadexa {

struct RasterIcon {
    int32_t width = 0;
    int32_t height = 0;
    // The icon's handle (the point it stands on), scaled and rounded to a whole pixel.
    int32_t handleX = 0;
    int32_t handleY = 0;
    std::vector<uint8_t> rgba; // row-major, top row first
};

// The icon stretched by the two factors around its handle; at (1, 1) pixel for pixel the
// shipped image.
RasterIcon RasteriseIcon(const IconDrawing& icon, double scaleX, double scaleY);

} // namespace cadexa
