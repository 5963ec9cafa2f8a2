// The text helpers under any text: text-to-integer, text-to-float and lower-casing. The input's
// bytes are taken in pairs as 16-bit codes. Besides what the sanitizers catch, each helper must
// keep its rules: a number reads back from its own text, characters after a number do not
// change it, blanks before it are skipped, and lower-casing keeps the length, leaves codes
// below 192 other than A to Z alone and does nothing more when done twice.
#include "platform/text.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using platform::Text;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "text rule broken: %s\n", what);
    std::abort();
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void CheckInteger(const Text& text, int32_t number) {
    const int32_t value = platform::TextToInt(text);
    if (platform::TextToInt(u" \t\n" + text) != value) Fail("blanks before an integer changed it");
    if (platform::TextToInt(text + u"z9") != value) Fail("a character after an integer changed it");
    if (platform::TextToInt(platform::IntToText(number)) != number)
        Fail("an integer does not read back from its text");
}

void CheckFloat(const Text& text, float number) {
    const float value = platform::TextToFloat(text);
    if (!SameFloat(platform::TextToFloat(u" \t\n" + text), value))
        Fail("blanks before a float changed it");
    if (!SameFloat(platform::TextToFloat(text + u"z"), value))
        Fail("a character after a float changed it");
    if (!SameFloat(platform::TextToFloat(platform::FloatToText(number)), number))
        Fail("a float does not read back from its nine digits");
}

void CheckLowerCase(const Text& text) {
    const Text lower = platform::LowerCase(text);
    if (lower.size() != text.size()) Fail("lower-casing changed the length");
    if (platform::LowerCase(lower) != lower) Fail("lower-casing twice changed the text again");
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t expected = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        if (c < 192 && lower[i] != expected) Fail("a code below 192 was mapped wrongly");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Text text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    int32_t integer = 0;
    float number = 0.0f;
    std::memcpy(&integer, data, std::min(size, sizeof integer));
    std::memcpy(&number, data, std::min(size, sizeof number));

    CheckInteger(text, integer);
    CheckFloat(text, number);
    CheckLowerCase(text);
    // The same bytes as one code each, as the settings file gives them.
    const Text latin1 =
        platform::ToText(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckInteger(latin1, integer);
    CheckFloat(latin1, number);
    CheckLowerCase(latin1);
    return 0;
}
