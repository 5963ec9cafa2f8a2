/*
 * Checks the conversions between bytes, 16-bit text and numbers. Most tests are tables whose rows
 * pair an input with the exact result expected. The number readers take what they can from the
 * start of the text and give 0 when no number stands there. Two tests switch the process locale to
 * show that the results do not follow it, and put it back before they check anything.
 */
#include "platform/text.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextBytes, EveryByteBecomesOneCodeUnitAndBack) {
    std::string all;
    // The counter is an int because an 8-bit one would wrap before 256 and never end the loop. The
    // string starts with a zero byte, so its length cannot be found by looking for a terminator.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    Text text = ToText(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0], 0);
    // Bytes above 127 must be widened as unsigned: through a signed char, 0xE9 would become
    // 0xFFE9.
    EXPECT_EQ(text[0xE9], 0xE9);
    EXPECT_EQ(text[255], 255);
    EXPECT_EQ(ToBytes(text), all);
}

TEST(TextBytes, CodeUnitsAboveLatin1KeepTheirLowEightBits) {
    // U+0141 keeps 0x41 and U+20AC keeps 0xAC, so such text does not survive the way to bytes and
    // back.
    EXPECT_EQ(ToBytes(u"\u0141\u20AC"), std::string("\x41\xAC"));
}

struct LowerCaseCase {
    const char16_t* input;
    const char16_t* expected;
};

class LowerCaseTest : public testing::TestWithParam<LowerCaseCase> {};

// In each row one code unit maps to one code unit, so the length stays. U+0178 maps down into
// Latin-1 as U+00FF, and the two halves of U+1F600 pass through as they are.
TEST_P(LowerCaseTest, MapsCapitalsToSmallLetters) {
    EXPECT_EQ(LowerCase(GetParam().input), Text(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LowerCaseTest,
    testing::Values(LowerCaseCase{u"Hello, WORLD 42!", u"hello, world 42!"},
                    LowerCaseCase{u"@[`{", u"@[`{"}, // neighbours of A-Z stay
                    LowerCaseCase{u"\u00C0\u00D6\u00DE", u"\u00E0\u00F6\u00FE"},
                    LowerCaseCase{u"\u00D7\u00DF", u"\u00D7\u00DF"}, // sign and sharp s stay
                    LowerCaseCase{u"\u00B5\u00AA", u"\u00B5\u00AA"}, // below 192 only A-Z map
                    LowerCaseCase{u"\u0130", u"i"},                  // simple mapping, no dot
                    LowerCaseCase{u"\u0178", u"\u00FF"},
                    LowerCaseCase{u"\u0391\u03A3\u0416", u"\u03B1\u03C3\u0436"},
                    LowerCaseCase{u"\u212A", u"k"}, // Kelvin sign
                    LowerCaseCase{u"\u1E9E", u"\u00DF"}, LowerCaseCase{u"\uFF21", u"\uFF41"},
                    LowerCaseCase{u"\U0001F600", u"\U0001F600"}, // surrogates untouched
                    LowerCaseCase{u"", u""}));

TEST(LowerCase, DoesNotDependOnTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A null argument only asks for the current locale. The answer is copied because a later
    // setlocale call may overwrite it.
    std::string saved = previous ? previous : "C";
    // In the "C" locale tolower changes only A to Z, so a conversion built on it would leave these
    // two letters as they are.
    std::setlocale(LC_ALL, "C");
    Text lowered = LowerCase(u"\u00C9\u0410");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(lowered, Text(u"\u00E9\u0430"));
}

struct IntCase {
    const char16_t* input;
    int32_t expected;
};

class TextToIntTest : public testing::TestWithParam<IntCase> {};

// White space, one sign and then an optional $ for hexadecimal or % for binary may come before the
// digits; the first character that is no digit of that base ends the number, so "%1021" reads as
// binary 10, which is 2. Values too large wrap modulo 2^32 instead of stopping at the limit:
// 4294967297 gives 1 and 2147483648 gives INT32_MIN.
TEST_P(TextToIntTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(TextToInt(GetParam().input), GetParam().expected) << ToBytes(GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextToIntTest,
    testing::Values(IntCase{u"12px", 12}, IntCase{u"$1F", 31}, IntCase{u"$1f", 31},
                    IntCase{u"$fFz", 255}, IntCase{u"abc", 0}, IntCase{u"%101", 5},
                    IntCase{u"%1021", 2}, IntCase{u"  -7", -7}, IntCase{u"\t\n\v\f\r 9", 9},
                    IntCase{u"+3", 3}, IntCase{u"-", 0}, IntCase{u"$", 0}, IntCase{u"%", 0},
                    IntCase{u"-$10", -16}, IntCase{u"-%11", -3}, IntCase{u"+-3", 0},
                    IntCase{u"$-3", 0}, IntCase{u"- 3", 0}, IntCase{u"1 2", 1}, IntCase{u"0x10", 0},
                    IntCase{u"007", 7}, IntCase{u"12.9", 12}, IntCase{u"", 0},
                    IntCase{u"\u00A05", 0}, // no-break space is no C space
                    IntCase{u"\uFF15", 0},  // fullwidth digit is no digit
                    IntCase{u"4294967296", 0}, IntCase{u"4294967297", 1},
                    IntCase{u"2147483647", 2147483647}, IntCase{u"2147483648", INT32_MIN},
                    IntCase{u"-2147483648", INT32_MIN}, IntCase{u"-2147483649", 2147483647},
                    IntCase{u"$FFFFFFFF", -1}, IntCase{u"$100000001", 1},
                    IntCase{u"99999999999999999999", 1661992959}));

struct FloatCase {
    const char16_t* input;
    float expected;
};

class TextToFloatTest : public testing::TestWithParam<FloatCase> {};

// An exponent without digits is left out, so "1e" is 1, and "0x1p4" is 1 times 2^4. Numbers beyond
// the float range become infinity with their sign, as 1e39 does, and those too small become 0.
TEST_P(TextToFloatTest, ReadsTheLeadingNumberInSinglePrecision) {
    EXPECT_EQ(TextToFloat(GetParam().input), GetParam().expected) << ToBytes(GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextToFloatTest,
    testing::Values(FloatCase{u"0.6", 0.6f}, FloatCase{u"  -2.5e2xyz", -250.0f},
                    FloatCase{u"+.5", 0.5f}, FloatCase{u"3.", 3.0f}, FloatCase{u"1e", 1.0f},
                    FloatCase{u"0x1p4", 16.0f}, FloatCase{u"abc", 0.0f}, FloatCase{u"", 0.0f},
                    FloatCase{u".", 0.0f}, FloatCase{u"1,5", 1.0f}, FloatCase{u"12\u01005", 12.0f},
                    FloatCase{u"inf", HUGE_VALF}, FloatCase{u"-Infinity", -HUGE_VALF},
                    FloatCase{u"1e39", HUGE_VALF}, FloatCase{u"-1e300", -HUGE_VALF},
                    FloatCase{u"3.4028235e38", 3.4028235e38f}, FloatCase{u"1e-50", 0.0f}));

TEST(TextToFloat, ReadsNotANumber) {
    // NaN compares unequal even to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(TextToFloat(u"nan")));
}

TEST(TextToFloat, UsesThePointWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
    // This locale writes a decimal comma, so a conversion that followed it would read 2 here and
    // write "2,50000000" below.
    float value = TextToFloat(u"2.5");
    Text text = FloatToText(2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(value, 2.5f);
    EXPECT_EQ(text, Text(u"2.50000000"));
}

struct FloatTextCase {
    double input;
    const char16_t* expected;
};

class FloatToTextTest : public testing::TestWithParam<FloatTextCase> {};

// Leading zeros do not count as digits, so 0.0001 gets twelve decimals. Exponents below -4 or
// above 8 switch to scientific form: 123456789 still fits and keeps a bare point, 1234567890 does
// not. A float input shows its rounding, as 0.6f does.
TEST_P(FloatToTextTest, WritesNineSignificantDigitsKeepingThePoint) {
    EXPECT_EQ(FloatToText(GetParam().input), Text(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatToTextTest,
                         testing::Values(FloatTextCase{1.0, u"1.00000000"},
                                         FloatTextCase{0.0, u"0.00000000"},
                                         FloatTextCase{0.6f, u"0.600000024"},
                                         FloatTextCase{-2.4f, u"-2.40000010"},
                                         FloatTextCase{123456789.0, u"123456789."},
                                         FloatTextCase{1234567890.0, u"1.23456789e+09"},
                                         FloatTextCase{0.0001, u"0.000100000000"},
                                         FloatTextCase{1e-5, u"1.00000000e-05"}));

TEST(IntToText, WritesDecimalWithSign) {
    EXPECT_EQ(IntToText(0), Text(u"0"));
    EXPECT_EQ(IntToText(-42), Text(u"-42"));
    // The positive counterpart of this value does not fit in an int32_t, so simply negating it
    // first would overflow.
    EXPECT_EQ(IntToText(INT32_MIN), Text(u"-2147483648"));
    EXPECT_EQ(IntToText(INT32_MAX), Text(u"2147483647"));
}

} // namespace
} // namespace platform
