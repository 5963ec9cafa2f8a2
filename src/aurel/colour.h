#pragma once
// TColour: the colour value shared by the gadgets and the markup text. Red, green and blue bytes
// with a float alpha that is stored exactly as given (never clamped). Colours are immutable in
// use: every operation hands back a fresh reference-counted colour. The only state kept here is
// the single saved-colour slot; GetCurrent and Set read and write the drawing layer's colour and
// alpha (platform/graphics/draw.h), and applying a colour multiplies the drawing alpha by its own.
// Packed colours are 0xAARRGGBB in a uint32_t. Names are matched exactly after lower-casing,
// without trimming; an unknown name gives nullptr.
#include "platform/object.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace aurel {

class TColour;
using TColourPtr = std::shared_ptr<TColour>;

class TColour : public platform::Object {
  public:
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    float a = 1.0f;

    // Channels are clamped to 0..255; the alpha is kept as given.
    static TColourPtr CreateRGB(int32_t red, int32_t green, int32_t blue, float alpha);

    static TColourPtr Red(float alpha);
    static TColourPtr Green(float alpha);
    static TColourPtr Lime(float alpha);
    static TColourPtr Blue(float alpha);
    static TColourPtr Cyan(float alpha);
    static TColourPtr Yellow(float alpha);
    static TColourPtr White(float alpha);
    static TColourPtr Black(float alpha);
    static TColourPtr Magenta(float alpha);
    static TColourPtr Fuchsia(float alpha);
    static TColourPtr Gray(float alpha);
    static TColourPtr Grey(float alpha);
    static TColourPtr Silver(float alpha); // selected by the name "sliver", not "silver"
    static TColourPtr Navy(float alpha);
    static TColourPtr Olive(float alpha);
    static TColourPtr Purple(float alpha);
    static TColourPtr Maroon(float alpha);
    static TColourPtr Orange(float alpha);
    static TColourPtr Brown(float alpha);
    static TColourPtr Pink(float alpha);

    // nullptr when the lower-cased name is not one of the twenty colour names.
    static TColourPtr FromName(const platform::Text& name, float alpha);
    // A colour a player writes: one of the twenty names in any letter case, or "#RRGGBB" with
    // hexadecimal digits in either case; nullptr for anything else, blanks around it included.
    static TColourPtr FromText(const platform::Text& text, float alpha);
    // The same as plain values, made without a colour object, for drawing that runs every
    // frame: a name already in lower case, and the drawing layer's colour and alpha.
    static std::optional<TColour> Named(std::u16string_view lowerName, float alpha);
    static TColour Current();
    // Alpha is the alpha byte / 255.
    static TColourPtr FromInt(uint32_t packed);
    static TColourPtr GetCurrent();
    static int32_t SaveCurrent();
    // A copy of the saved colour; nullptr while nothing has been saved.
    static TColourPtr GetSaved();

    // The alpha byte is trunc(a * 255) modulo 256, so alphas outside 0..1 wrap; a NaN or
    // infinite alpha has no whole part and gives the byte 0.
    uint32_t ToInt() const;
    TColourPtr Darker(int32_t amount) const;
    TColourPtr Lighter(int32_t amount) const;
    // Multiplies the drawing alpha by a, then sets the drawing colour.
    int32_t Set() const;
    TColourPtr Copy() const;
    // "R: 255  G: 0  B: 0  A: 1.00000000"
    platform::Text ToString() const;

  private:
    TColourPtr Shifted(int64_t amount) const;
};

// Byte number index of a packed colour from the least significant: 0 blue, 1 green, 2 red,
// 3 alpha. Any larger index gives 0.
uint8_t ColValue(uint32_t packed, uint8_t index);

} // namespace aurel
