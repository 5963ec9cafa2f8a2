/*
 * Checks aurel's TColour from creation to drawing: the named factories, FromName and FromText,
 * clamping, shades, the packed 32-bit form, the printed text, and the drawing state it reads and
 * changes. Nearly every test ends in ExpectColour, which compares the three channels exactly and
 * the alpha as a float. Channels are held to 0..255 while the alpha passes through unclamped, so
 * alphas such as 2.0 or -1.0 are ordinary input here. Tests that touch the platform's drawing
 * colour run on a fixture that owns an Offscreen; the others need no drawing surface.
 */
#include "aurel/colour.h"
#include "support/offscreen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace aurel {
namespace {

struct Rgb {
    int r;
    int g;
    int b;
};

// The ASSERT stops a null pointer from being dereferenced, but it leaves only this helper, so the
// calling test goes on to its next line. A NaN alpha can't be checked here, because
// EXPECT_FLOAT_EQ fails on NaN even against itself.
void ExpectColour(const TColourPtr& colour, Rgb rgb, float alpha) {
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->r, rgb.r);
    EXPECT_EQ(colour->g, rgb.g);
    EXPECT_EQ(colour->b, rgb.b);
    EXPECT_FLOAT_EQ(colour->a, alpha);
}

// The name must be lower-case a to z only, because the letter-case test turns it into capitals by
// plain arithmetic.
struct NamedCase {
    TColourPtr (*make)(float);
    const char16_t* name;
    Rgb rgb;
};

class NamedColourTest : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedColourTest, ConstructorGivesItsChannelsAndTheAlpha) {
    ExpectColour(GetParam().make(0.25f), GetParam().rgb, 0.25f);
}

TEST_P(NamedColourTest, NameSelectsTheSameColourInAnyLetterCase) {
    platform::Text name = GetParam().name;
    ExpectColour(TColour::FromName(name, 0.75f), GetParam().rgb, 0.75f);
    platform::Text upper = name;
    // Shifts each letter by the distance between the two alphabets: 'r' is 114, and 114 - 97 + 65
    // = 82, which is 'R'. A space or digit in a name would become some other character.
    for (char16_t& c : upper)
        c = static_cast<char16_t>(c - u'a' + u'A');
    ExpectColour(TColour::FromName(upper, 0.75f), GetParam().rgb, 0.75f);
}

// Each row runs through both tests above, so a new colour needs its factory and its name together.
// Magenta and fuchsia share their channels, as do gray and grey, and green is the half-bright 128
// while lime is the full 255.
INSTANTIATE_TEST_SUITE_P(All, NamedColourTest,
                         testing::Values(NamedCase{TColour::Red, u"red", {255, 0, 0}},
                                         NamedCase{TColour::Green, u"green", {0, 128, 0}},
                                         NamedCase{TColour::Lime, u"lime", {0, 255, 0}},
                                         NamedCase{TColour::Blue, u"blue", {0, 0, 255}},
                                         NamedCase{TColour::Cyan, u"cyan", {0, 255, 255}},
                                         NamedCase{TColour::Yellow, u"yellow", {255, 255, 0}},
                                         NamedCase{TColour::White, u"white", {255, 255, 255}},
                                         NamedCase{TColour::Black, u"black", {0, 0, 0}},
                                         NamedCase{TColour::Magenta, u"magenta", {255, 0, 255}},
                                         NamedCase{TColour::Fuchsia, u"fuchsia", {255, 0, 255}},
                                         NamedCase{TColour::Gray, u"gray", {128, 128, 128}},
                                         NamedCase{TColour::Grey, u"grey", {128, 128, 128}},
                                         NamedCase{TColour::Silver, u"sliver", {191, 191, 191}},
                                         NamedCase{TColour::Navy, u"navy", {0, 0, 128}},
                                         NamedCase{TColour::Olive, u"olive", {128, 128, 0}},
                                         NamedCase{TColour::Purple, u"purple", {128, 0, 128}},
                                         NamedCase{TColour::Maroon, u"maroon", {128, 0, 0}},
                                         NamedCase{TColour::Orange, u"orange", {255, 165, 0}},
                                         NamedCase{TColour::Brown, u"brown", {139, 69, 19}},
                                         NamedCase{TColour::Pink, u"pink", {255, 192, 203}}));

TEST(ColourFromName, MixedCaseNamesMatch) {
    ExpectColour(TColour::FromName(u"GREY", 1.0f), {128, 128, 128}, 1.0f);
    ExpectColour(TColour::FromName(u"Gray", 1.0f), {128, 128, 128}, 1.0f);
    ExpectColour(TColour::FromName(u"SlIvEr", 1.0f), {191, 191, 191}, 1.0f);
}

// The whole text has to match: blanks are not trimmed, and neither a beginning of a name (re) nor
// a longer word (redd) counts. A failed lookup gives null, not a fallback colour, so callers have
// to test the pointer.
TEST(ColourFromName, NamesOutsideTheTableGiveNull) {
    for (const char16_t* name : {u"silver", u" red", u"red ", u"", u"default", u"re", u"redd",
                                 u"light grey", u"r\u0000ed"})
        EXPECT_EQ(TColour::FromName(name, 1.0f), nullptr) << platform::ToBytes(name);
}

// What a player may write for a colour: a name of the table or #RRGGBB.
TEST(ColourFromText, ReadsTableNamesAndHexTriplets) {
    struct Case {
        const char16_t* text;
        Rgb expected;
    };
    // Hex digits are read in pairs and in either letter case: in #E69F00, E6 is 230, 9F is 159 and
    // 00 is 0. The alpha comes from the argument, since the text can't carry one.
    for (const Case& c : {Case{u"#000000", {0, 0, 0}}, Case{u"#FFFFFF", {255, 255, 255}},
                          Case{u"#0072b2", {0, 114, 178}}, Case{u"#E69F00", {230, 159, 0}},
                          Case{u"#a0B1c2", {160, 177, 194}}, Case{u"Orange", {255, 165, 0}},
                          Case{u"sliver", {191, 191, 191}}, Case{u"BLUE", {0, 0, 255}}}) {
        SCOPED_TRACE(platform::ToBytes(c.text));
        ExpectColour(TColour::FromText(c.text, 0.75f), c.expected, 0.75f);
    }
}

// Only a # followed by exactly six ASCII hex digits is a triplet. Signs, blanks after the # and
// full-width digits are listed because a general number parser might let some of them through.
TEST(ColourFromText, AnythingElseGivesNull) {
    for (const char16_t* text :
         {u"", u"#", u"#12345", u"#1234567", u"#12345g", u"#-12345", u"#+12345", u"# 12345",
          u"123456", u"0x123456", u"#12 456", u" #123456", u"#123456 ", u"#fff", u"silver",
          u"default", u"#\uff10\uff10\uff10\uff10\uff10\uff10", u"rgb(1,2,3)"})
        EXPECT_EQ(TColour::FromText(text, 1.0f), nullptr) << platform::ToBytes(text);
}

// The channels take any int32_t, with 300 becoming 255 and -5 becoming 0, and the limits of the
// type are included. The alpha must come back as given, even outside 0..1.
TEST(ColourCreateRGB, ClampsEachChannelAndKeepsTheAlpha) {
    struct Case {
        int32_t r, g, b;
        float a;
        Rgb expected;
    } cases[] = {
        {300, -5, 128, 2.0f, {255, 0, 128}},
        {std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::min(),
         255,
         -1.0f,
         {255, 0, 255}},
        {256, -1, 0, 0.0f, {255, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectColour(TColour::CreateRGB(c.r, c.g, c.b, c.a), c.expected, c.a);
    // NaN is unequal to itself, so it is tested with isnan instead of going through ExpectColour.
    EXPECT_TRUE(std::isnan(TColour::CreateRGB(0, 0, 0, NAN)->a));
}

TEST(ColourShades, LighterAndDarkerClampAndKeepTheAlpha) {
    // The amount is added to or taken from each channel separately, then clamped: Brown darkened
    // by 20 is 139 - 20 = 119, 69 - 20 = 49, and 19 - 20 = -1, held at 0. A negative amount works
    // the other way round. With the int32_t limits, a plain 32-bit sum or negation would overflow,
    // which is undefined in C++, yet the result must still be the clamped one.
    struct Case {
        TColourPtr colour;
        Rgb expected;
    } cases[] = {
        {TColour::Gray(1.0f)->Lighter(200), {255, 255, 255}},
        {TColour::Gray(1.0f)->Darker(200), {0, 0, 0}},
        {TColour::Grey(1.0f)->Lighter(60), {188, 188, 188}},
        {TColour::Brown(1.0f)->Darker(20), {119, 49, 0}},
        {TColour::Brown(1.0f)->Lighter(-20), {119, 49, 0}},
        {TColour::Brown(1.0f)->Darker(-120), {255, 189, 139}},
        {TColour::Pink(1.0f)->Lighter(std::numeric_limits<int32_t>::max()), {255, 255, 255}},
        {TColour::Pink(1.0f)->Darker(std::numeric_limits<int32_t>::min()), {255, 255, 255}},
        {TColour::Pink(1.0f)->Lighter(std::numeric_limits<int32_t>::min()), {0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectColour(c.colour, c.expected, 1.0f);
    ExpectColour(TColour::Navy(0.3f)->Lighter(10), {10, 10, 138}, 0.3f);
}

TEST(ColourPacked, ToIntPacksAlphaRedGreenBlue) {
    // The alpha is multiplied by 255, cut towards zero, and only its low byte is kept, so 0.999
    // gives 254.745 and then 0xFE. Converting a float that the integer type can't hold is
    // undefined in C++, so the huge, infinite and NaN rows need a defined path, and each must give
    // 0.
    struct Case {
        TColourPtr colour;
        uint32_t expected;
    } cases[] = {
        {TColour::Orange(0.5f), 0x7FFFA500u}, // 127.5 truncates to 127
        {TColour::Red(1.0f), 0xFFFF0000u},
        {TColour::Pink(0.0f), 0x00FFC0CBu},
        {TColour::Blue(0.999f), 0xFE0000FFu},
        {TColour::Black(2.0f), 0xFE000000u},     // 510 wraps to 254
        {TColour::Black(-0.5f), 0x81000000u},    // -127 wraps to 129
        {TColour::Black(65536.5f), 0x7F000000u}, // 16711807 keeps its low byte
        {TColour::Black(1e20f), 0x00000000u},    // far beyond 64 bits, still a clean wrap
        {TColour::Black(-1e30f), 0x00000000u},
        {TColour::Black(NAN), 0x00000000u},
        {TColour::Black(INFINITY), 0x00000000u},
        {TColour::Black(-INFINITY), 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour->ToInt(), c.expected) << c.colour->a;
}

TEST(ColourPacked, FromIntDividesTheAlphaByteBy255) {
    ExpectColour(TColour::FromInt(0x80FF0000u), {255, 0, 0}, 128.0f / 255.0f);
    ExpectColour(TColour::FromInt(0xFF112233u), {0x11, 0x22, 0x33}, 1.0f);
    ExpectColour(TColour::FromInt(0x00000000u), {0, 0, 0}, 0.0f);
}

// Dividing by 255 and multiplying again could land just under the whole number, and truncation
// would then lose one. All 256 bytes are tried because such rounding differs from value to value.
TEST(ColourPacked, EveryAlphaByteSurvivesARoundTrip) {
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        uint32_t packed = alpha << 24 | 0x00C0FFEEu;
        EXPECT_EQ(TColour::FromInt(packed)->ToInt(), packed);
    }
}

// Index 0 is the lowest byte, 0x44 = 68, and index 3 the highest, 0x11 = 17. From index 4 on the
// result is 0; a bare shift by 32 bits or more would be undefined.
TEST(ColourPacked, ColValueReadsBytesFromTheLeastSignificant) {
    const uint32_t packed = 0x11223344u;
    const uint8_t expected[] = {68, 51, 34, 17, 0, 0, 0};
    const uint8_t indexes[] = {0, 1, 2, 3, 4, 8, 255};
    // The two arrays are read in step, so they must stay equally long. The index is widened to int
    // for the message because a uint8_t would print as a character.
    for (size_t i = 0; i < std::size(indexes); ++i)
        EXPECT_EQ(ColValue(packed, indexes[i]), expected[i]) << int{indexes[i]};
}

TEST(ColourText, ToStringWritesChannelsAndNineDigitAlpha) {
    // Nine significant digits are enough to tell any two floats apart, which is why 0.1f shows as
    // 0.100000001. Trailing zeros stay, so 1 is written with eight decimals and 0.5 with nine.
    struct Case {
        TColourPtr colour;
        const char16_t* expected;
    } cases[] = {
        {TColour::Red(1.0f), u"R: 255  G: 0  B: 0  A: 1.00000000"},
        {TColour::Brown(0.5f), u"R: 139  G: 69  B: 19  A: 0.500000000"},
        {TColour::Pink(0.1f), u"R: 255  G: 192  B: 203  A: 0.100000001"},
        {TColour::Black(-2.0f), u"R: 0  G: 0  B: 0  A: -2.00000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour->ToString(), platform::Text(c.expected));
}

TEST(ColourCopy, GivesADistinctObjectWithEqualFields) {
    TColourPtr original = TColour::CreateRGB(1, 2, 3, 0.4f);
    TColourPtr copy = original->Copy();
    EXPECT_NE(copy, original);
    ExpectColour(copy, {1, 2, 3}, 0.4f);
}

// GoogleTest builds a new fixture for each test, so the Offscreen exists before the body's first
// platform call and goes away after its last.
class ColourDrawingState : public testing::Test {
  protected:
    testing_support::Offscreen offscreen;
};

// The channels replace the drawing colour, but the alpha multiplies what is there: 0.8 * 0.5 =
// 0.4, then 0.4 * 0.5 = 0.2. Calling Set twice therefore fades the drawing further.
TEST_F(ColourDrawingState, SetMultipliesTheDrawingAlphaEachTime) {
    platform::SetAlpha(0.8f);
    TColourPtr colour = TColour::CreateRGB(10, 20, 30, 0.5f);
    colour->Set();
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.4f);
    colour->Set();
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.2f);
    int r = 0, g = 0, b = 0;
    platform::GetColor(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
}

TEST_F(ColourDrawingState, GetCurrentClampsChannelsButNotTheAlpha) {
    platform::SetColor(300, -4, 10);
    platform::SetAlpha(1.5f);
    ExpectColour(TColour::GetCurrent(), {255, 0, 10}, 1.5f);
}

TEST_F(ColourDrawingState, SavedSlotKeepsOnlyTheLastSaveAndHandsOutCopies) {
    platform::SetColor(1, 2, 3);
    platform::SetAlpha(0.5f);
    TColour::SaveCurrent();
    platform::SetColor(4, 5, 6);
    platform::SetAlpha(0.25f);
    TColour::SaveCurrent();
    // Moves the drawing colour away from what was saved, so a GetSaved that read the current
    // colour would fail below.
    platform::SetColor(7, 8, 9);

    TColourPtr saved = TColour::GetSaved();
    ExpectColour(saved, {4, 5, 6}, 0.25f);
    saved->r = 200;
    saved->a = 1.0f;
    // saved still holds its object, so a different pointer proves that a second one was made; the
    // check after it proves that the writes to the first never reached the slot.
    EXPECT_NE(TColour::GetSaved(), saved);
    ExpectColour(TColour::GetSaved(), {4, 5, 6}, 0.25f);
}

} // namespace
} // namespace aurel
