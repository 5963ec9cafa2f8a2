#include "platform/text.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <wctype.h>

namespace platform {
namespace {

// Fixed locales, so that case mapping, the decimal point and white space never depend on what
// the process locale happens to be.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

locale_t PlainLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool IsCSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The value of c as a digit of the base, or -1 when it is none.
int DigitValue(char16_t c, uint32_t base) {
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'z')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
        value = c - u'A' + 10;
    return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}

// Rounds to the nearest float the way IEEE conversion does, without the undefined behaviour
// that a plain cast has for finite values beyond the float range.
float ToFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        // Half a unit in the last place above FLT_MAX; a tie rounds to even, which is infinity.
        const double halfway = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        float magnitude = std::fabs(value) >= halfway ? HUGE_VALF : FLT_MAX;
        return value > 0 ? magnitude : -magnitude;
    }
    return static_cast<float>(value);
}

} // namespace

Text ToText(std::string_view bytes) {
    // Through unsigned bytes, so that each becomes the character of its code 0 to 255; in one
    // copy the compiler can vectorise, as a settings value may be megabytes long.
    const auto* first = reinterpret_cast<const unsigned char*>(bytes.data());
    return Text(first, first + bytes.size());
}

std::string ToBytes(const Text& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t code : text)
        bytes.push_back(static_cast<char>(code & 0xFF));
    return bytes;
}

Text LowerCase(const Text& text) {
    Text lower = text;
    for (char16_t& code : lower) {
        if (code >= u'A' && code <= u'Z') {
            code = static_cast<char16_t>(code + (u'a' - u'A'));
        } else if (code > 191 && UnicodeLocale()) {
            wint_t mapped = towlower_l(code, UnicodeLocale());
            // A mapping outside the 16-bit range cannot be stored in one code unit.
            if (mapped <= 0xFFFF) code = static_cast<char16_t>(mapped);
        }
    }
    return lower;
}

int32_t TextToInt(const Text& text) {
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    uint32_t base = 10;
    if (i < text.size() && text[i] == u'%') {
        base = 2;
        ++i;
    } else if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0) break;
        value = value * base + static_cast<uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

float TextToFloat(const Text& text) {
    // atof reads bytes; a code unit beyond Latin-1 cannot be part of a number, so it ends the
    // text like the zero byte it is replaced by.
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t code : text)
        bytes.push_back(code <= 0xFF ? static_cast<char>(code) : '\0');
    return ToFloat(strtod_l(bytes.c_str(), nullptr, PlainLocale()));
}

Text FloatToText(double value) {
    char buffer[64];
    locale_t previous = uselocale(PlainLocale());
    int length = std::snprintf(buffer, sizeof buffer, "%#.9g", value);
    uselocale(previous);
    return ToText(std::string_view(buffer, length > 0 ? static_cast<size_t>(length) : 0));
}

Text IntToText(int32_t value) {
    return ToText(std::to_string(value));
}

std::string Printable(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\')
            text += "\\\\";
        else if (byte >= 0x20 && byte < 0x7f)
            text += c;
        else
            text += {'\\', 'x', HEX[byte >> 4], HEX[byte & 0xf]};
    }
    return text;
}

} // namespace platform
