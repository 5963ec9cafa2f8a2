#pragma once
// Text drawing on top of the drawing layer: centred on a point, with a faint offset echo (the
// "shadow"), and as markup with colour, alpha, shadow and line-break tags, word-wrapped to a
// width. Everything draws with the layer's current font, colour and alpha, which the caller
// sets first; the markup leaves the colour it found re-applied, and the alpha that results.
// Relies on TColour for colour names and on the layer's text measures. Markup never fails:
// unknown tags are ignored and an unterminated tag is drawn as text.
#include "platform/text.h"

#include <cstdint>

namespace aurel {

// Draws the text at (x, y); with shadow non-zero, then an echo lighter by 20 per channel at a
// fifth of the alpha, moved by the offset. Colour and alpha are restored afterwards.
void DrawTextShadow(platform::TextView text, float x, float y, float offsetX, float offsetY,
                    int32_t shadow);

// Moves (x, y) back by half the text's width and/or line height (integer halves) and draws.
void DrawTextCentred(platform::TextView text, float x, float y, int32_t centreX, int32_t centreY);

// Centres as DrawTextCentred, then always draws the echo.
void DrawTextCentredShadow(platform::TextView text, float x, float y, float offsetX, float offsetY,
                           int32_t centreX, int32_t centreY);

// Draws markup with its top-left at (x, y), wrapped at wrapWidth pixels from x (0 or less:
// no wrapping). Returns the height of the block drawn.
int32_t DrawParsedText(platform::TextView text, float x, float y, int32_t wrapWidth);

// The markup with a <br> in place of each blank where a line of it must break to stay within
// wrapWidth in the current font, so that, drawn without wrapping, no word is split: a run that
// ends inside a word goes on with it. A word wider than the whole width keeps a line to itself.
platform::Text BreakBetweenWords(platform::TextView text, int32_t wrapWidth);

} // namespace aurel
