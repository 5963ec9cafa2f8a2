#include "support/fixed_width_font.h"

namespace testing_support {

FixedWidthFont::FixedWidthFont(int charWidth, int lineHeight) : lineHeight_(lineHeight) {
    glyph_.advance = charWidth;
}

const platform::Glyph& FixedWidthFont::GetGlyph(char16_t) const {
    return glyph_;
}

} // namespace testing_support
