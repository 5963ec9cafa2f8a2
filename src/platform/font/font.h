#pragma once
// Image fonts: glyph images rasterised once, on the CPU, for the drawing layer to draw.
// TextWidth is the sum of the glyph advances in whole pixels and LineHeight the font's line
// height; both ignore the drawing scale. A font made for a display of high pixel density renders
// its glyphs at that many display pixels a window unit, while its sizes and measures stay in
// window units. The GL backend turns the glyph images into a texture.
#include "platform/object.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr int FONT_BOLD = 1;
constexpr int FONT_ITALIC = 2;
// Anti-aliased glyphs drawn filtered and mip-mapped, each with a 1-pixel transparent border.
constexpr int FONT_SMOOTH = 4;

// In the font's rendered pixels: window units times its density.
struct Glyph {
    int width = 0; // size of the coverage image, border included
    int height = 0;
    int offsetX = 0; // where the image's top-left goes, from the pen position at the line top
    int offsetY = 0;
    int advance = 0;               // whole pixels
    std::vector<uint8_t> coverage; // width * height bytes, 0 transparent .. 255 opaque
};

class ImageFont : public Object {
  public:
    // Tells fonts apart for the whole run: a glyph of a font never changes once rendered, so a
    // backend may keep it under the font's serial and the code.
    uint64_t Serial() const { return serial_; }
    // In window units.
    virtual int PixelSize() const = 0;
    virtual int LineHeight() const = 0;
    virtual bool Smooth() const = 0;
    // Rendered pixels a window unit.
    virtual float Density() const { return 1.0f; }
    // The glyph of a code unit; characters the font lacks give its missing-glyph image.
    virtual const Glyph& GetGlyph(char16_t code) const = 0;

    int TextWidth(TextView text) const;

  private:
    uint64_t serial_ = NewSerial();
};

// Reads a TrueType font (file or "incbin::" name) at a pixel size (the em height, in window
// units), its glyphs rendered at `density` pixels a unit. nullptr when the file is missing or not
// a font.
std::shared_ptr<ImageFont> LoadImageFont(const std::string& path, int pixelSize, int style,
                                         float density = 1.0f);

// The built-in font, used while no font is selected; loaded on the first call.
std::shared_ptr<ImageFont> DefaultFont();
// Makes the built-in font's file openable by its "incbin::" name without loading it. Once is
// enough; later calls do nothing.
void RegisterDefaultFontFile();

} // namespace platform
