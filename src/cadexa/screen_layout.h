#pragma once
// Where the game screen puts everything, as a function of the window's size (in window units)
// and the keypad's offset. The screen lays itself out with it when it starts and again whenever
// the size or the display's pixel density changes. The keypad takes 0.6 of the width and the
// whole height, the sliders' places and lengths and the fonts follow it, the icons are sized for
// a 700 x 600 window; every other length (slider thickness, shadow, counter echo, credit line)
// is the same at every size. The pixel ratio changes none of these: the drawing layer draws
// each unit in that many display pixels, and only the text and the icons are made for it, so
// that they are rendered at the display's size rather than stretched. Knows nothing of the
// window system.
#include <cstdint>
#include <string>

namespace cadexa {

// The one typeface of everything the screen writes, the picture of misses included.
inline const std::string SCREEN_FONT_FILE = "incbin::DejaVuSans-Bold.ttf";

// The smallest window the game lets itself be made, in the window system's units: the counters,
// the icons, the sliders and the credit line still stand apart there at any shape.
inline constexpr int32_t MIN_WINDOW_WIDTH = 400;
inline constexpr int32_t MIN_WINDOW_HEIGHT = 320;

// Who the screen is sized for. The desktop's is the game's own screen; a screen that fingers use
// (the browser's, which phones open) has a wider grab zone round each slider and a larger,
// darker credit line that breaks only between words. Neither moves anything else.
enum class ScreenSizing { Desktop, Touch };

struct ScreenLayout {
    int32_t width = 0; // of the whole screen, in window units
    int32_t height = 0;
    float pixelRatio = 1.0f; // display pixels a window unit
    ScreenSizing sizing = ScreenSizing::Desktop;
    int32_t keypadWidth = 0; // the keypad is keypadWidth x keypadHeight at (offset, 0)
    int32_t keypadHeight = 0;
    int32_t sliderWidth = 0;
    int32_t sliderTop = 0;
    int32_t sliderLength = 0;
    int32_t sliderGrabMargin = 0; // a press this far beside a slider still takes it
    int32_t bigFontSize = 0;      // the keys' labels, which fit their keys at any shape
    int32_t smallFontSize = 0;    // the counters
    int32_t tinyFontSize = 0;     // the credit line
    float counterShadowOffset = 0.0f;
    int32_t creditMargin = 0;     // the credit line's distance from the keypad and the right edge
    int32_t creditFromBottom = 0; // its top above the bottom edge
    // Of the icons over their drawn size: they are drawn for a 700 x 600 window.
    float iconScaleX = 0.0f;
    float iconScaleY = 0.0f;

    // Shown no larger than they are, the shipped icon images serve; larger on the display they
    // would go soft, so the icons are then rendered from their shapes at the display's size.
    bool IconsFromShapes() const {
        return iconScaleX * pixelRatio > 1.0f || iconScaleY * pixelRatio > 1.0f;
    }

    bool operator==(const ScreenLayout&) const = default;

    // The sliders' left edges for a keypad offset: they move by half of it.
    int32_t VolumeSliderLeft(int32_t offset) const;
    int32_t SpeedSliderLeft(int32_t offset) const;
};

ScreenLayout LayOutScreen(int32_t width, int32_t height, float pixelRatio = 1.0f,
                          ScreenSizing sizing = ScreenSizing::Desktop);

} // namespace cadexa
