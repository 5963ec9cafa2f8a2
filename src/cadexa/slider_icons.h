#pragma once
// The shapes of the eight icons above the sliders, in the pixel units of the shipped images
// (assets/Img/speaker-0..3.png, 53 x 60, and speed-1..4.png, 64 x 64, which tools/make_icons.cpp
// renders from these shapes): a dot with up to three sound waves, and one to four chevrons. The
// game draws those images while it draws them no larger; larger, it renders the shapes at the size
// it needs (icon_raster.h), so the icons stay sharp. Pure geometry, no drawing.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cadexa {

// The icons' one colour, a mid grey; their ground is transparent.
inline constexpr uint8_t ICON_GREY = 96;

struct IconDisc {
    double cx, cy, radius;
};

// A stroke along a circle arc that opens to the right, with round ends.
struct IconArc {
    double cx, cy, radius, halfStroke, halfAngle;
};

// A straight stroke from a to b with round ends.
struct IconStroke {
    double ax, ay, bx, by, halfStroke;
};

using IconShape = std::variant<IconDisc, IconArc, IconStroke>;

// How far (x, y) lies outside the shape; negative inside, at most as deep as the point really
// is, so that a pixel farther than its half diagonal from the edge is wholly in or out.
double DistanceOutside(const IconShape& shape, double x, double y);

struct IconDrawing {
    int32_t width = 0;
    int32_t height = 0;
    // The point the icon stands on when drawn: the middle of its bottom edge.
    int32_t handleX = 0;
    int32_t handleY = 0;
    std::vector<IconShape> shapes;
};

// 0 to 3 waves beside the dot.
IconDrawing SpeakerIcon(int32_t waves);
// 1 to 4 chevrons, their group centred.
IconDrawing SpeedIcon(int32_t chevrons);

struct NamedIcon {
    std::string name; // its image's in assets/Img, without ".png"
    IconDrawing drawing;
};

// The eight shipped icons: speaker-0..3, then speed-1..4.
std::vector<NamedIcon> SliderIcons();

} // namespace cadexa
