#include "cadexa/screen_layout.h"
#include "cadexa/startup.h"
#include "platform/font/font.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace cadexa {
namespace {

struct SizeCase {
    int32_t width, height;
    int32_t keypadWidth, sliderWidth, sliderTop, sliderLength, bigFont, smallFont, tinyFont;
    int32_t creditMargin, creditFromBottom, keyInset;
    float trackWidth, shadowScale;
    int32_t volumeLeft, speedLeft; // at offset 5
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class LayoutAtSize : public testing::TestWithParam<SizeCase> {};

// 500 x 400 is the picture the game always drew; every fixed length grows with the smaller of
// the two ratios to it, the keypad and the fonts with the size itself.
TEST_P(LayoutAtSize, EveryLengthFollowsTheSize) {
    const SizeCase& c = GetParam();
    const ScreenLayout l = LayOutScreen(c.width, c.height);
    EXPECT_EQ(l.keypadWidth, c.keypadWidth);
    EXPECT_EQ(l.keypadHeight, c.height);
    EXPECT_EQ(l.sliderWidth, c.sliderWidth);
    EXPECT_EQ(l.sliderTop, c.sliderTop);
    EXPECT_EQ(l.sliderLength, c.sliderLength);
    EXPECT_EQ(l.bigFontSize, c.bigFont);
    EXPECT_EQ(l.smallFontSize, c.smallFont);
    EXPECT_EQ(l.tinyFontSize, c.tinyFont);
    EXPECT_EQ(l.creditMargin, c.creditMargin);
    EXPECT_EQ(l.creditFromBottom, c.creditFromBottom);
    EXPECT_EQ(l.keyInset, c.keyInset);
    EXPECT_FLOAT_EQ(l.trackWidth, c.trackWidth);
    EXPECT_FLOAT_EQ(l.shadowWidthScale, c.shadowScale);
    EXPECT_EQ(l.VolumeSliderLeft(5), c.volumeLeft);
    EXPECT_EQ(l.SpeedSliderLeft(5), c.speedLeft);
    EXPECT_FLOAT_EQ(l.iconScaleX, static_cast<float>(c.width / 700.0));
    EXPECT_FLOAT_EQ(l.iconScaleY, static_cast<float>(c.height / 600.0));
}

struct IconSourceCase {
    int32_t width, height;
    bool fromShapes;
};

// The shipped icons are drawn for a 700 x 600 window; any larger in either direction and they
// would be stretched, so they are rendered from their shapes instead.
TEST(IconSource, theShapesServeOnlyWhereTheImagesWouldBeEnlarged) {
    for (const IconSourceCase& c :
         {IconSourceCase{500, 400, false}, IconSourceCase{700, 600, false},
          IconSourceCase{701, 600, true}, IconSourceCase{700, 601, true},
          IconSourceCase{1920, 400, true}, IconSourceCase{400, 320, false}})
        EXPECT_EQ(LayOutScreen(c.width, c.height).IconsFromShapes(), c.fromShapes)
            << c.width << " x " << c.height;
}

// The keys' labels, in the face they are drawn in: at any shape each label's ink (its glyph
// less the 1-pixel border) stays inside its key's block.
TEST(KeyLabels, InkStaysInsideItsKeyAtAnyShape) {
    RegisterGameFiles();
    struct Shape {
        int32_t width, height;
    };
    // The desktop's default; a phone held upright and on its side, in device pixels (390 x 819
    // and 844 x 365 CSS pixels at 3 a pixel); a narrow strip; a wide one.
    for (const Shape shape : {Shape{500, 400}, Shape{1170, 2457}, Shape{2532, 1095},
                              Shape{300, 1600}, Shape{1920, 300}}) {
        const ScreenLayout l = LayOutScreen(shape.width, shape.height);
        const auto font = platform::LoadImageFont("incbin::DejaVuSans-Bold.ttf", l.bigFontSize,
                                                  platform::FONT_SMOOTH);
        ASSERT_NE(font, nullptr);
        const int32_t keyWidth = l.keypadWidth / 3 - 2 * l.keyInset;
        const int32_t keyHeight = l.keypadHeight / 4 - 2 * l.keyInset;
        for (const char16_t label : platform::Text(u"0123456789.")) {
            const platform::Glyph& glyph = font->GetGlyph(label);
            EXPECT_LE(glyph.width - 2, keyWidth)
                << shape.width << " x " << shape.height << ", label " << char(label);
            EXPECT_LE(glyph.height - 2, keyHeight)
                << shape.width << " x " << shape.height << ", label " << char(label);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutAtSize,
    testing::Values(
        SizeCase{500, 400, 300, 20, 166, 160, 66, 33, 10, 20, 30, 1, 4.0f, 1.0f, 362, 422},
        SizeCase{1000, 800, 600, 40, 333, 320, 133, 66, 20, 40, 60, 2, 8.0f, 2.0f, 722, 842},
        // The height of 600 takes the sliders' top to 249 (2.4 in single precision).
        // Narrower than 5 : 4: the counters' size keeps a three-digit level inside the panel.
        SizeCase{700, 600, 420, 28, 249, 240, 100, 46, 14, 28, 42, 1, 5.6f, 1.4f, 506, 590},
        // Wide and low: the height sets the scale.
        SizeCase{1920, 400, 1152, 20, 166, 160, 66, 33, 10, 20, 30, 1, 4.0f, 1.0f, 1384, 1615},
        // The keys' seam never goes below one pixel; 2.7 times as large makes it two.
        SizeCase{1920, 1080, 1152, 54, 449, 432, 180, 90, 27, 54, 81, 2, 10.8f, 2.7f, 1384, 1615},
        SizeCase{400, 320, 240, 16, 133, 128, 53, 26, 8, 16, 24, 1, 3.2f, 0.8f, 290, 338}),
    [](const auto& test) {
        return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
    });

} // namespace
} // namespace cadexa
