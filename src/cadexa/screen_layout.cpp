#include "cadexa/screen_layout.h"

#include "cadexa/int_math.h"

#include <algorithm>

namespace cadexa {
namespace {

// The layout's factors are single-precision values widened to double: 0.6f is
// 0.6000000238418579, and for some window sizes that decides the truncated pixel.
constexpr double KEYPAD_SHARE = 0.6f;
constexpr double VOLUME_SLIDER_AT = 0.2f;
constexpr double SPEED_SLIDER_AT = 0.4f;
// 2.4f, not 2.4: for a height of 600 the sliders' top is 249.
constexpr double SLIDER_TOP_DIVISOR = 2.4f;
constexpr double SLIDER_LENGTH_DIVISOR = 2.5;
constexpr int32_t SLIDER_WIDTH = 20;
constexpr int32_t TINY_FONT_SIZE = 10;
// A finger needs 44 units across: 12 beside a 20-wide slider on each side, and a credit line no
// smaller than 12.
constexpr int32_t TOUCH_GRAB_ZONE = 44;
constexpr int32_t TOUCH_TINY_FONT_SIZE = 12;
constexpr float COUNTER_SHADOW_OFFSET = 3.0f;
constexpr int32_t CREDIT_MARGIN = 20;
constexpr int32_t CREDIT_FROM_BOTTOM = 30;
constexpr double ICON_DESIGN_WIDTH = 700.0;
constexpr double ICON_DESIGN_HEIGHT = 600.0;
// The counters' size follows the height, but no further than lets "Level: 999" (5.8 ems wide,
// its echo included) fit the right panel, 0.4 of the width: below 5 : 4 the height alone would
// push a long level's number off the screen, on a phone held upright even a short one's.
constexpr double COUNTER_LINE_EMS = 6.0;

int32_t SliderLeft(int32_t w, double at, int32_t offset) {
    return TruncToInt(w + w * at + offset / 2.0);
}

} // namespace

int32_t ScreenLayout::VolumeSliderLeft(int32_t offset) const {
    return SliderLeft(keypadWidth, VOLUME_SLIDER_AT, offset);
}

int32_t ScreenLayout::SpeedSliderLeft(int32_t offset) const {
    return SliderLeft(keypadWidth, SPEED_SLIDER_AT, offset);
}

ScreenLayout LayOutScreen(int32_t width, int32_t height, float pixelRatio, ScreenSizing sizing) {
    ScreenLayout l;
    const bool touch = sizing == ScreenSizing::Touch;
    l.width = width;
    l.height = height;
    l.pixelRatio = pixelRatio;
    l.sizing = sizing;
    l.keypadWidth = TruncToInt(width * KEYPAD_SHARE);
    l.keypadHeight = height;
    const int32_t h = l.keypadHeight;
    l.sliderWidth = SLIDER_WIDTH;
    l.sliderTop = TruncToInt(h / SLIDER_TOP_DIVISOR);
    l.sliderLength = TruncToInt(h / SLIDER_LENGTH_DIVISOR);
    l.sliderGrabMargin = touch ? (TOUCH_GRAB_ZONE - SLIDER_WIDTH) / 2 : 0;
    // The labels follow the height, but grow no larger than a key's width: the widest label's
    // ink, 0.85 of the size in the bold face, then stays inside its key on a screen taller than
    // it is wide, where the height alone would spill it over the neighbours.
    l.bigFontSize = TruncToInt(std::min(h / 6.0, l.keypadWidth / 3.0));
    l.smallFontSize =
        TruncToInt(std::min(h / 12.0, width * (1.0 - KEYPAD_SHARE) / COUNTER_LINE_EMS));
    l.tinyFontSize = touch ? TOUCH_TINY_FONT_SIZE : TINY_FONT_SIZE;
    l.counterShadowOffset = COUNTER_SHADOW_OFFSET;
    l.creditMargin = CREDIT_MARGIN;
    l.creditFromBottom = CREDIT_FROM_BOTTOM;
    l.iconScaleX = static_cast<float>(width / ICON_DESIGN_WIDTH);
    l.iconScaleY = static_cast<float>(height / ICON_DESIGN_HEIGHT);
    return l;
}

} // namespace cadexa
