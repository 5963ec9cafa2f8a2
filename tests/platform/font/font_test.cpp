/*
 * Checks how fonts are loaded and how their glyphs are rendered to coverage bitmaps and placed in
 * a line. Tests that take a size run at three pixel sizes through one fixture; the others cover
 * styles, embedded sources, input that is no font, and the default font. Expected values mostly
 * come from comparing two renderings, such as smooth with plain or embedded with on disk, so no
 * pixel data is stored here.
 */
#include "platform/files/embedded_files.h"
#include "platform/files/files.h"
#include "platform/font/font.h"

#include <gtest/gtest.h>
#include <numeric>

namespace platform {
namespace {

const std::string BOLD_FONT = CADEXA_ASSETS_DIR "/DejaVuSans-Bold.ttf";
const std::string REGULAR_FONT = CADEXA_ASSETS_DIR "/DejaVuSans.ttf";

// Sums the coverage as int, so the bytes do not wrap at 255: pixels of 255, 255 and 100 give 610.
// Zero means that nothing would be drawn.
int Ink(const Glyph& glyph) {
    return std::accumulate(glyph.coverage.begin(), glyph.coverage.end(), 0);
}

// Tests the outermost rows and columns for zero coverage. Width and height must be at least 1, and
// coverage must hold width * height bytes.
bool BorderIsClear(const Glyph& glyph) {
    const auto at = [&](int x, int y) {
        // Rows are stored one after another from the top: in a glyph 5 wide, x = 2 and y = 1 is
        // index 7.
        return glyph.coverage[static_cast<size_t>(y * glyph.width + x)];
    };
    for (int x = 0; x < glyph.width; ++x) {
        if (at(x, 0) || at(x, glyph.height - 1)) return false;
    }
    for (int y = 0; y < glyph.height; ++y) {
        if (at(0, y) || at(glyph.width - 1, y)) {
            return false;
        }
    }
    return true;
}

// The game's three sizes of its bold font.
class FontSizeTest : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        font_ = LoadImageFont(BOLD_FONT, GetParam(), FONT_SMOOTH);
        ASSERT_TRUE(font_);
    }
    std::shared_ptr<ImageFont> font_;
};

TEST_P(FontSizeTest, LineHeightIsSomewhatMoreThanThePixelSize) {
    EXPECT_EQ(font_->PixelSize(), GetParam());
    EXPECT_GT(font_->LineHeight(), GetParam());
    // Integer arithmetic: at size 33 the limit is 99 / 2 + 2 = 51, so the line height must lie
    // between 34 and 50.
    EXPECT_LT(font_->LineHeight(), GetParam() * 3 / 2 + 2);
}

// Whole-pixel advances make the sums exact. The mixed string "1M1" would show any extra spacing or
// kerning added between different characters.
TEST_P(FontSizeTest, TextWidthIsTheSumOfWholePixelAdvances) {
    int one = font_->GetGlyph(u'1').advance;
    int m = font_->GetGlyph(u'M').advance;
    EXPECT_GT(one, GetParam() / 4);
    EXPECT_LT(one, GetParam());
    EXPECT_GT(m, one);
    EXPECT_EQ(font_->TextWidth(u""), 0);
    EXPECT_EQ(font_->TextWidth(u"11"), 2 * one);
    EXPECT_EQ(font_->TextWidth(u"1M1"), 2 * one + m);
}

TEST_P(FontSizeTest, GlyphsSitOnOneBaselineInsideTheLine) {
    // Without the border: the ink of 'H' and 'x' ends on the baseline, 'g' hangs below it.
    auto bottom = [&](char16_t code) {
        const Glyph& g = font_->GetGlyph(code);
        // The last row of a smooth glyph is its blank border. With offsetY 5 and height 20 the
        // rows are 5 to 24 and the ink may reach 23, so the result, 24, is the first row below the
        // ink.
        return g.offsetY + g.height - 1;
    };
    // This reference is used after further GetGlyph calls, so it depends on glyphs not moving when
    // others are rendered.
    const Glyph& h = font_->GetGlyph(u'H');
    EXPECT_EQ(bottom(u'H'), bottom(u'x'));
    EXPECT_GT(bottom(u'g'), bottom(u'H'));
    // Adding 1 steps over the border to the first row that may hold ink. The border itself may
    // stick out above the line, at -1.
    EXPECT_GE(h.offsetY + 1, 0);
    EXPECT_LE(bottom(u'g'), font_->LineHeight() + 1);
    EXPECT_GT(font_->GetGlyph(u'x').offsetY, h.offsetY);
    EXPECT_GE(h.offsetX + 1, 0);
}

// Smoothing may only add a frame one pixel wide: a bare glyph of 12 by 20 at offset (1, 5) becomes
// 14 by 22 at (0, 4). The ink then lands on the same pixels, and the unchanged advance keeps text
// width the same with or without the flag.
TEST_P(FontSizeTest, SmoothGlyphsHaveAClearBorderAroundAntiAliasedInk) {
    auto plain = LoadImageFont(BOLD_FONT, GetParam(), 0);
    ASSERT_TRUE(plain);
    for (char16_t code : std::u16string(u"A1g|.")) {
        const Glyph& smooth = font_->GetGlyph(code);
        const Glyph& bare = plain->GetGlyph(code);
        // Fatal on failure, because BorderIsClear indexes coverage by width and height without
        // checking its size.
        ASSERT_EQ(smooth.coverage.size(), static_cast<size_t>(smooth.width * smooth.height));
        EXPECT_EQ(smooth.width, bare.width + 2);
        EXPECT_EQ(smooth.height, bare.height + 2);
        EXPECT_EQ(smooth.offsetX, bare.offsetX - 1);
        EXPECT_EQ(smooth.offsetY, bare.offsetY - 1);
        EXPECT_EQ(smooth.advance, bare.advance);
        EXPECT_TRUE(BorderIsClear(smooth)) << static_cast<int>(code);
        EXPECT_EQ(Ink(smooth), Ink(bare));
    }
    // Anti-aliased: partial coverage at the edges of a round letter.
    const auto& o = font_->GetGlyph(u'O').coverage;
    EXPECT_TRUE(std::any_of(o.begin(), o.end(), [](uint8_t c) { return c > 0 && c < 255; }));
    EXPECT_TRUE(std::any_of(o.begin(), o.end(), [](uint8_t c) { return c == 255; }));
}

// Runs each of the four TEST_P cases at each size, twelve tests in all.
INSTANTIATE_TEST_SUITE_P(GameSizes, FontSizeTest, testing::Values(66, 33, 10));

TEST(Font, BiggerSizesGiveWiderTextAndTallerLines) {
    auto big = LoadImageFont(BOLD_FONT, 66, FONT_SMOOTH);
    auto small = LoadImageFont(BOLD_FONT, 33, FONT_SMOOTH);
    auto tiny = LoadImageFont(BOLD_FONT, 10, FONT_SMOOTH);
    ASSERT_TRUE(big && small && tiny);
    EXPECT_GT(big->TextWidth(u"Level: 12"), small->TextWidth(u"Level: 12"));
    EXPECT_GT(small->TextWidth(u"Level: 12"), tiny->TextWidth(u"Level: 12"));
    EXPECT_GT(big->LineHeight(), small->LineHeight());
    EXPECT_GT(small->LineHeight(), tiny->LineHeight());
}

TEST(Font, SpaceAdvancesWithoutInk) {
    auto font = LoadImageFont(BOLD_FONT, 33, 0);
    ASSERT_TRUE(font);
    const Glyph& space = font->GetGlyph(u' ');
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(Ink(space), 0);
}

// Both codes lie in Unicode's private use area. Equal coverage shows that they share one picture,
// and the comparison with 'A' that it is not an ordinary letter.
TEST(Font, CharactersTheFontLacksShareTheMissingGlyph) {
    auto font = LoadImageFont(BOLD_FONT, 33, FONT_SMOOTH);
    ASSERT_TRUE(font);
    const Glyph& first = font->GetGlyph(u'\uE000');
    const Glyph& second = font->GetGlyph(u'\uE001');
    EXPECT_GT(first.advance, 0);
    EXPECT_GT(Ink(first), 0);
    EXPECT_EQ(first.coverage, second.coverage);
    EXPECT_NE(first.coverage, font->GetGlyph(u'A').coverage);
}

TEST(Font, GlyphReferencesStayValidAsMoreGlyphsAreRendered) {
    auto font = LoadImageFont(BOLD_FONT, 10, 0);
    ASSERT_TRUE(font);
    const Glyph* a = &font->GetGlyph(u'A');
    // Asks for 1504 codes, enough to make a growing container reallocate. Comparing addresses
    // rather than content catches a glyph that was moved or rendered anew.
    for (char16_t code = 0x20; code < 0x600; ++code)
        font->GetGlyph(code);
    EXPECT_EQ(&font->GetGlyph(u'A'), a);
}

// The letter 'l' is mostly one upright stem, so emboldening shows as more ink and slanting as a
// wider bitmap.
TEST(Font, SyntheticStylesChangeTheRegularFace) {
    auto regular = LoadImageFont(REGULAR_FONT, 33, 0);
    auto bold = LoadImageFont(REGULAR_FONT, 33, FONT_BOLD);
    auto italic = LoadImageFont(REGULAR_FONT, 33, FONT_ITALIC);
    ASSERT_TRUE(regular && bold && italic);
    EXPECT_GT(Ink(bold->GetGlyph(u'l')), Ink(regular->GetGlyph(u'l')));
    EXPECT_GT(italic->GetGlyph(u'l').width, regular->GetGlyph(u'l').width);
}

TEST(Font, LoadsFromEmbeddedBytes) {
    // Static, so the registered bytes outlive this test.
    static const Bytes bytes = *ReadFile(BOLD_FONT);
    RegisterEmbeddedFile("test/font.ttf", bytes);
    auto embedded = LoadImageFont("incbin::test/font.ttf", 33, FONT_SMOOTH);
    auto onDisk = LoadImageFont(BOLD_FONT, 33, FONT_SMOOTH);
    ASSERT_TRUE(embedded && onDisk);
    EXPECT_EQ(embedded->TextWidth(u"3.14159"), onDisk->TextWidth(u"3.14159"));
    EXPECT_EQ(embedded->GetGlyph(u'7').coverage, onDisk->GetGlyph(u'7').coverage);
}

TEST(Font, WhatIsNoFontGivesNoFont) {
    EXPECT_FALSE(LoadImageFont(CADEXA_ASSETS_DIR "/no-such-font.ttf", 33, 0));
    EXPECT_FALSE(LoadImageFont(CADEXA_ASSETS_DIR "/DejaVu-LICENSE.txt", 33, 0));
    EXPECT_FALSE(LoadImageFont(CADEXA_ASSETS_DIR, 33, 0));
    static const unsigned char empty[] = {0};
    // C++ has no arrays of length zero, so a span of size 0 over a one-byte array stands for the
    // empty file.
    RegisterEmbeddedFile("test/empty.ttf", std::span<const unsigned char>(empty, size_t{0}));
    EXPECT_FALSE(LoadImageFont("incbin::test/empty.ttf", 33, 0));
    // A cut-off font file.
    static const Bytes half = [] {
        Bytes all = *ReadFile(BOLD_FONT);
        // The first 200 bytes keep the file's opening signature, so the loader has to notice that
        // the rest is missing.
        return Bytes(all.begin(), all.begin() + 200);
    }();
    RegisterEmbeddedFile("test/half.ttf", half);
    EXPECT_FALSE(LoadImageFont("incbin::test/half.ttf", 33, 0));
}

// Compares placement as well as pixels. Coverage alone would not do, since bitmaps of 2 by 3 and 3
// by 2 can hold the same six bytes.
bool SameGlyph(const Glyph& a, const Glyph& b) {
    return a.width == b.width && a.height == b.height && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.advance == b.advance && a.coverage == b.coverage;
}

// The browser's build embeds the font cut down to printable ASCII and Latin-1: those must draw
// as the whole font draws them, hinting included, and anything else as the box the whole font
// draws for what it lacks, not as nothing.
TEST(Font, EmbeddedFontDrawsLatinOneAsTheWholeFontAndTheRestAsItsBox) {
    // Comes before the loads below, which look the font up by its embedded name.
    RegisterDefaultFontFile();
    for (int size : {10, 14, 33}) {
        auto embedded = LoadImageFont("incbin::DejaVuSans.ttf", size, FONT_SMOOTH);
        auto whole = LoadImageFont(REGULAR_FONT, size, FONT_SMOOTH);
        ASSERT_TRUE(embedded && whole);
        for (char16_t code = u' '; code <= u'\u00FF'; ++code) {
            // Skips the control codes 0x7F to 0x9F, which lie between printable ASCII and Latin-1.
            // That leaves 191 characters to compare at each size.
            if (code > u'~' && code < u'\u00A0') continue;
            // std::hex stays in force on a stream, so std::dec has to precede the size, or 14
            // would print as "e".
            EXPECT_TRUE(SameGlyph(embedded->GetGlyph(code), whole->GetGlyph(code)))
                << "U+" << std::hex << static_cast<int>(code) << " at " << std::dec << size;
        }
        const Glyph& box = embedded->GetGlyph(u'\uE000');
        EXPECT_GT(Ink(box), 0) << size;
        EXPECT_TRUE(SameGlyph(box, whole->GetGlyph(u'\uE000'))) << size;
    }
}

TEST(Font, DefaultFontIsTheEmbeddedSmoothFontAtFourteenPixels) {
    auto font = DefaultFont();
    ASSERT_TRUE(font);
    // A second call must return the same font object, not an equal copy.
    EXPECT_EQ(DefaultFont(), font);
    EXPECT_EQ(font->PixelSize(), 14);
    EXPECT_TRUE(font->Smooth());
    auto same = LoadImageFont(REGULAR_FONT, 14, FONT_SMOOTH);
    ASSERT_TRUE(same);
    EXPECT_EQ(font->TextWidth(u"Cadexa"), same->TextWidth(u"Cadexa"));
}

} // namespace
} // namespace platform
