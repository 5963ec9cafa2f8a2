#include "cadexa/slider_icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadexa {
namespace {

constexpr int32_t SPEAKER_WIDTH = 53;
constexpr int32_t SPEAKER_HEIGHT = 60;
constexpr double DOT_X = 15.0;
constexpr double DOT_Y = 30.0;
constexpr double DOT_RADIUS = 8.0;
constexpr double WAVE_RADII[] = {15.0, 24.5, 34.0}; // centre lines, innermost first
constexpr double WAVE_STROKE = 5.0;
constexpr double WAVE_HALF_ANGLE_DEGREES = 50.0;

constexpr int32_t SPEED_SIZE = 64;
constexpr double CHEVRON_WIDTH = 13.0; // from the open ends to the tip, along the centre line
constexpr double CHEVRON_HALF_HEIGHT = 16.0;
constexpr double CHEVRON_STEP = 14.0; // from one chevron's tip to the next
constexpr double CHEVRON_STROKE = 6.0;

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Distance {
    double x, y;

    double operator()(const IconDisc& disc) const {
        return std::hypot(x - disc.cx, y - disc.cy) - disc.radius;
    }
    // Within the arc's angle the nearest point of its centre line lies on the same ray; beyond
    // it, the nearer end is.
    double operator()(const IconArc& arc) const {
        const double dx = x - arc.cx;
        const double dy = y - arc.cy;
        if (std::abs(std::atan2(dy, dx)) <= arc.halfAngle)
            return std::abs(std::hypot(dx, dy) - arc.radius) - arc.halfStroke;
        const double endX = arc.cx + arc.radius * std::cos(arc.halfAngle);
        const double endY = arc.radius * std::sin(arc.halfAngle);
        const double toEnd = std::min(std::hypot(x - endX, y - (arc.cy - endY)),
                                      std::hypot(x - endX, y - (arc.cy + endY)));
        return toEnd - arc.halfStroke;
    }
    double operator()(const IconStroke& stroke) const {
        return SegmentDistance(x, y, stroke.ax, stroke.ay, stroke.bx, stroke.by) -
               stroke.halfStroke;
    }
};

} // namespace

double DistanceOutside(const IconShape& shape, double x, double y) {
    return std::visit(Distance{x, y}, shape);
}

IconDrawing SpeakerIcon(int32_t waves) {
    IconDrawing icon{SPEAKER_WIDTH, SPEAKER_HEIGHT, SPEAKER_WIDTH / 2, SPEAKER_HEIGHT, {}};
    icon.shapes.emplace_back(IconDisc{DOT_X, DOT_Y, DOT_RADIUS});
    const double halfAngle = WAVE_HALF_ANGLE_DEGREES * (std::numbers::pi / 180.0);
    for (int32_t i = 0; i < std::clamp(waves, 0, 3); ++i)
        icon.shapes.emplace_back(
            IconArc{DOT_X, DOT_Y, WAVE_RADII[i], WAVE_STROKE / 2.0, halfAngle});
    return icon;
}

IconDrawing SpeedIcon(int32_t chevrons) {
    IconDrawing icon{SPEED_SIZE, SPEED_SIZE, SPEED_SIZE / 2, SPEED_SIZE, {}};
    // The group spans from the first chevron's back (less half a stroke) to the last tip (plus
    // half a stroke); that span is centred.
    const double span = (chevrons - 1) * CHEVRON_STEP + CHEVRON_WIDTH + CHEVRON_STROKE;
    const double firstTip = (SPEED_SIZE - span) / 2.0 + CHEVRON_STROKE / 2.0 + CHEVRON_WIDTH;
    const double cy = SPEED_SIZE / 2.0;
    for (int32_t i = 0; i < chevrons; ++i) {
        const double tip = firstTip + i * CHEVRON_STEP;
        const double back = tip - CHEVRON_WIDTH;
        for (double end : {cy - CHEVRON_HALF_HEIGHT, cy + CHEVRON_HALF_HEIGHT})
            icon.shapes.emplace_back(IconStroke{back, end, tip, cy, CHEVRON_STROKE / 2.0});
    }
    return icon;
}

std::vector<NamedIcon> SliderIcons() {
    std::vector<NamedIcon> icons;
    for (int32_t waves = 0; waves <= 3; ++waves)
        icons.push_back({"speaker-" + std::to_string(waves), SpeakerIcon(waves)});
    for (int32_t chevrons = 1; chevrons <= 4; ++chevrons)
        icons.push_back({"speed-" + std::to_string(chevrons), SpeedIcon(chevrons)});
    return icons;
}

} // namespace cadexa
