/*
 * Makes colours from names, "#RRGGBB" text, packed integers and the drawing layer's present state,
 * and turns them back into layer state, packed integers or text. Name lookups end in Named, which
 * returns a plain value; MakeNamed wraps that value in a shared object for the named constructors
 * and FromName. Channels that arrive as integers are clamped on the way in, by CreateRGB or
 * Current, so later code can rely on bytes. SaveCurrent and GetSaved share one slot that lasts for
 * the whole run.
 */
#include "aurel/colour.h"

#include "platform/graphics/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace aurel {
namespace {

// Names must be stored in lower case, because Named compares them exactly with text its callers
// have already lower-cased.
struct NamedColour {
    std::u16string_view name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The one table of colour names: both the named constructors and FromName read it.
constexpr NamedColour kNamedColours[] = {
    {u"red", 255, 0, 0},        {u"green", 0, 128, 0},     {u"lime", 0, 255, 0},
    {u"blue", 0, 0, 255},       {u"cyan", 0, 255, 255},    {u"yellow", 255, 255, 0},
    {u"black", 0, 0, 0},        {u"white", 255, 255, 255}, {u"magenta", 255, 0, 255},
    {u"fuchsia", 255, 0, 255},  {u"grey", 128, 128, 128},  {u"gray", 128, 128, 128},
    {u"sliver", 191, 191, 191}, {u"navy", 0, 0, 128},      {u"olive", 128, 128, 0},
    {u"purple", 128, 0, 128},   {u"maroon", 128, 0, 0},    {u"orange", 255, 165, 0},
    {u"brown", 139, 69, 19},    {u"pink", 255, 192, 203},
};

// Expects a lower-case name. The empty optional of an unknown name becomes nullptr, which FromName
// and FromText pass on to their callers.
TColourPtr MakeNamed(std::u16string_view name, float alpha) {
    auto colour = TColour::Named(name, alpha);
    return colour ? std::make_shared<TColour>(*colour) : nullptr;
}

// The slot is created empty on first use, so GetSaved finds nullptr until SaveCurrent has run. It
// is returned by reference so that SaveCurrent can replace what it holds.
TColourPtr& SavedColour() {
    static TColourPtr saved;
    return saved;
}

// Clamping has to come before the narrowing cast, which alone would wrap: 300 would become 44 and
// -1 would become 255.
uint8_t ClampChannel(int32_t value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// A channel plus any 32-bit amount (or its negation) stays well inside int64_t; saturating to
// int32_t keeps the result on the side CreateRGB will clamp it to.
int32_t SaturatedSum(uint8_t channel, int64_t amount) {
    // For channel 255 and amount 2147483648 the sum 2147483903 saturates to 2147483647, which
    // CreateRGB then clamps to 255. Casting the sum directly would give a negative number and so a
    // channel of 0.
    return static_cast<int32_t>(std::clamp<int64_t>(channel + amount,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The product of a float and 255 is exact in double, so truncation sees the true whole part.
uint32_t AlphaByte(float alpha) {
    double whole = std::trunc(static_cast<double>(alpha) * 255.0);
    // Converting a NaN to an integer is undefined, and fmod of an infinity is a NaN, so both cases
    // leave here.
    if (!std::isfinite(whole)) return 0;
    double wrapped = std::fmod(whole, 256.0);
    // fmod keeps the sign of its first operand. Alpha -0.5 gives -127.5, truncated to -127, and
    // adding 256 makes it 129; alpha 2.0 gives 510 and wraps to 254 without this step.
    if (wrapped < 0.0) wrapped += 256.0;
    return static_cast<uint32_t>(wrapped);
}

// Returns -1 for a character that is no hexadecimal digit, which FromText takes as a reason to
// reject the whole text.
int32_t HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

// A linear search that allocates nothing. The name has to match a table entry completely, so a
// capital letter or a blank gives an empty result.
std::optional<TColour> TColour::Named(std::u16string_view lowerName, float alpha) {
    for (const NamedColour& named : kNamedColours) {
        if (named.name != lowerName) continue;
        TColour colour;
        colour.r = named.red;
        colour.g = named.green;
        colour.b = named.blue;
        colour.a = alpha;
        return colour;
    }
    return std::nullopt;
}

TColour TColour::Current() {
    int red = 0, green = 0, blue = 0;
    platform::GetColor(red, green, blue);
    TColour colour;
    colour.r = ClampChannel(red);
    colour.g = ClampChannel(green);
    colour.b = ClampChannel(blue);
    colour.a = platform::GetAlpha();
    return colour;
}

// FromText, FromInt, Shifted and Copy all build their result here, so this clamp is what lets them
// pass plain integers.
TColourPtr TColour::CreateRGB(int32_t red, int32_t green, int32_t blue, float alpha) {
    auto colour = std::make_shared<TColour>();
    colour->r = ClampChannel(red);
    colour->g = ClampChannel(green);
    colour->b = ClampChannel(blue);
    colour->a = alpha;
    return colour;
}

TColourPtr TColour::Red(float alpha) {
    return MakeNamed(u"red", alpha);
}
TColourPtr TColour::Green(float alpha) {
    return MakeNamed(u"green", alpha);
}
TColourPtr TColour::Lime(float alpha) {
    return MakeNamed(u"lime", alpha);
}
TColourPtr TColour::Blue(float alpha) {
    return MakeNamed(u"blue", alpha);
}
TColourPtr TColour::Cyan(float alpha) {
    return MakeNamed(u"cyan", alpha);
}
TColourPtr TColour::Yellow(float alpha) {
    return MakeNamed(u"yellow", alpha);
}
TColourPtr TColour::White(float alpha) {
    return MakeNamed(u"white", alpha);
}
TColourPtr TColour::Black(float alpha) {
    return MakeNamed(u"black", alpha);
}
TColourPtr TColour::Magenta(float alpha) {
    return MakeNamed(u"magenta", alpha);
}
TColourPtr TColour::Fuchsia(float alpha) {
    return MakeNamed(u"fuchsia", alpha);
}
TColourPtr TColour::Gray(float alpha) {
    return MakeNamed(u"gray", alpha);
}
TColourPtr TColour::Grey(float alpha) {
    return MakeNamed(u"grey", alpha);
}
TColourPtr TColour::Silver(float alpha) {
    return MakeNamed(u"sliver", alpha);
}
TColourPtr TColour::Navy(float alpha) {
    return MakeNamed(u"navy", alpha);
}
TColourPtr TColour::Olive(float alpha) {
    return MakeNamed(u"olive", alpha);
}
TColourPtr TColour::Purple(float alpha) {
    return MakeNamed(u"purple", alpha);
}
TColourPtr TColour::Maroon(float alpha) {
    return MakeNamed(u"maroon", alpha);
}
TColourPtr TColour::Orange(float alpha) {
    return MakeNamed(u"orange", alpha);
}
TColourPtr TColour::Brown(float alpha) {
    return MakeNamed(u"brown", alpha);
}
TColourPtr TColour::Pink(float alpha) {
    return MakeNamed(u"pink", alpha);
}

TColourPtr TColour::FromName(const platform::Text& name, float alpha) {
    return MakeNamed(platform::LowerCase(name), alpha);
}

// Text that is not exactly seven characters starting with '#' is looked up as a name, so "#FFF"
// ends as nullptr because no table name matches it.
TColourPtr TColour::FromText(const platform::Text& text, float alpha) {
    if (text.size() != 7 || text[0] != u'#') return FromName(text, alpha);
    std::array<int32_t, 3> channels{};
    for (size_t i = 0; i < 6; ++i) {
        const int32_t digit = HexDigit(text[i + 1]);
        if (digit < 0) return nullptr;
        // Digits 0 and 1 make red, 2 and 3 green, 4 and 5 blue. In "#FFA500" the pair A, 5 gives
        // 10 * 16 + 5 = 165; two digits reach 255 at most, so the clamp in CreateRGB changes
        // nothing here.
        channels[i / 2] = channels[i / 2] * 16 + digit;
    }
    return CreateRGB(channels[0], channels[1], channels[2], alpha);
}

// 0x80FF0000 gives red 255, green 0, blue 0 and an alpha of 128 / 255, about 0.502.
TColourPtr TColour::FromInt(uint32_t packed) {
    return CreateRGB(ColValue(packed, 2), ColValue(packed, 1), ColValue(packed, 0),
                     static_cast<float>(ColValue(packed, 3) / 255.0));
}

TColourPtr TColour::GetCurrent() {
    return std::make_shared<TColour>(Current());
}

int32_t TColour::SaveCurrent() {
    SavedColour() = GetCurrent();
    return 0;
}

// Hands out a copy because the fields are public: a caller that changed the shared object would
// change the saved colour too.
TColourPtr TColour::GetSaved() {
    const TColourPtr& saved = SavedColour();
    return saved ? saved->Copy() : nullptr;
}

uint32_t TColour::ToInt() const {
    // Each byte is widened to unsigned before its shift, and AlphaByte returns at most 255, so the
    // four parts never overlap.
    return AlphaByte(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

TColourPtr TColour::Darker(int32_t amount) const {
    // Widened before the negation, since the negative of the smallest int32_t does not fit in an
    // int32_t. A negative amount lightens.
    return Shifted(-static_cast<int64_t>(amount));
}

TColourPtr TColour::Lighter(int32_t amount) const {
    return Shifted(amount);
}

// Clamping makes a shift irreversible: a channel of 250 made lighter by 20 is 255, and darker by
// 20 again is 235.
TColourPtr TColour::Shifted(int64_t amount) const {
    return CreateRGB(SaturatedSum(r, amount), SaturatedSum(g, amount), SaturatedSum(b, amount), a);
}

int32_t TColour::Set() const {
    // The factor compounds over calls: with a = 0.5 and a drawing alpha of 1, two calls leave
    // 0.25. A caller that wants a itself as the drawing alpha must reset the layer's alpha first.
    platform::SetAlpha(platform::GetAlpha() * a);
    platform::SetColor(r, g, b);
    return 0;
}

TColourPtr TColour::Copy() const {
    return CreateRGB(r, g, b, a);
}

platform::Text TColour::ToString() const {
    return u"R: " + platform::IntToText(r) + u"  G: " + platform::IntToText(g) + u"  B: " +
           platform::IntToText(b) + u"  A: " + platform::FloatToText(a);
}

uint8_t ColValue(uint32_t packed, uint8_t index) {
    // Shifting a 32-bit value by 32 bits or more is undefined, so larger indexes must return
    // before the shift.
    if (index > 3) return 0;
    return static_cast<uint8_t>(packed >> (8 * index));
}

} // namespace aurel
