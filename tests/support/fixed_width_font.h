#pragma once
// A font whose every character is the same width, so text layout can be checked with
// arithmetic instead of a real font's metrics.
#include "platform/font/font.h"

namespace testing_support {

class FixedWidthFont : public platform::ImageFont {
  public:
    explicit FixedWidthFont(int charWidth = 10, int lineHeight = 12);
    int PixelSize() const override { return lineHeight_; }
    int LineHeight() const override { return lineHeight_; }
    bool Smooth() const override { return false; }
    const platform::Glyph& GetGlyph(char16_t code) const override;

  private:
    int lineHeight_;
    platform::Glyph glyph_;
};

} // namespace testing_support
