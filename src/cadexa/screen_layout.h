#pragma once
// Where the game screen puts everything, as a function of the size it is drawn at (in pixels:
// on a display of high pixel density, the window's drawable) and the keypad's offset. The
// screen lays itself out with it when it starts and again whenever that size changes, so a
// window of any size shows the same screen. The keypad takes 0.6 of the width and the whole
// height; everything the picture was first drawn with at a fixed size (slider thickness,
// shadow, credit line) grows with the layout's scale, 1 at 500 x 400, so that 500 x 400 is
// drawn exactly as it always was. Knows nothing of the window system.
#include <cstdint>

namespace cadexa {

// The smallest window the game lets itself be made, in the window system's units: the counters,
// the icons, the sliders and the credit line still stand apart there at any shape.
inline constexpr int32_t MIN_WINDOW_WIDTH = 400;
inline constexpr int32_t MIN_WINDOW_HEIGHT = 320;

struct ScreenLayout {
    int32_t width = 0; // of the whole screen
    int32_t height = 0;
    // The size drawn at over 500 x 400, the smaller of the two ratios.
    double scale = 1.0;
    int32_t keypadWidth = 0; // the keypad is keypadWidth x keypadHeight at (offset, 0)
    int32_t keypadHeight = 0;
    int32_t sliderWidth = 0;
    int32_t sliderTop = 0;
    int32_t sliderLength = 0;
    float trackWidth = 0.0f;
    int32_t bigFontSize = 0;       // the keys' labels, which fit their keys at any shape
    int32_t smallFontSize = 0;     // the counters
    int32_t tinyFontSize = 0;      // the credit line
    float shadowWidthScale = 0.0f; // of the keypad's edge shadows, over the shadow image's width
    float counterShadowOffset = 0.0f;
    int32_t creditMargin = 0;     // the credit line's distance from the keypad and the right edge
    int32_t creditFromBottom = 0; // its top above the bottom edge
    int32_t keyInset = 0;         // of each key's block, the white seam between keys twice that
    // Of the icons over their drawn size: they are drawn for a 700 x 600 window.
    float iconScaleX = 0.0f;
    float iconScaleY = 0.0f;

    // Drawn no larger than they are, the shipped icon images serve; larger they would go soft,
    // so the icons are then rendered from their shapes at the size drawn.
    bool IconsFromShapes() const { return iconScaleX > 1.0f || iconScaleY > 1.0f; }

    // The sliders' left edges for a keypad offset: they move by half of it.
    int32_t VolumeSliderLeft(int32_t offset) const;
    int32_t SpeedSliderLeft(int32_t offset) const;
};

ScreenLayout LayOutScreen(int32_t width, int32_t height);

} // namespace cadexa
