#include "cadexa/screen_layout.h"
#include "cadexa/startup.h"
#include "platform/font/font.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace cadexa {
namespace {

struct SizeCase {
    int32_t width, height;
    int32_t keypadWidth, sliderTop, sliderLength, bigFont, smallFont;
    int32_t volumeLeft, speedLeft; // at offset 5
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class LayoutAtSize : public testing::TestWithParam<SizeCase> {};

// The keypad, the sliders' places and lengths and the two larger fonts follow the window; the
// other lengths are the same at every size and every pixel density.
TEST_P(LayoutAtSize, theKeypadSlidersAndFontsFollowTheSizeAndTheRestStays) {
    const SizeCase& c = GetParam();
    for (float ratio : {1.0f, 2.0f, 1.25f}) {
        const ScreenLayout l = LayOutScreen(c.width, c.height, ratio);
        EXPECT_EQ(l.pixelRatio, ratio);
        EXPECT_EQ(l.keypadWidth, c.keypadWidth);
        EXPECT_EQ(l.keypadHeight, c.height);
        EXPECT_EQ(l.sliderTop, c.sliderTop);
        EXPECT_EQ(l.sliderLength, c.sliderLength);
        EXPECT_EQ(l.bigFontSize, c.bigFont);
        EXPECT_EQ(l.smallFontSize, c.smallFont);
        EXPECT_EQ(l.VolumeSliderLeft(5), c.volumeLeft);
        EXPECT_EQ(l.SpeedSliderLeft(5), c.speedLeft);
        EXPECT_FLOAT_EQ(l.iconScaleX, static_cast<float>(c.width / 700.0));
        EXPECT_FLOAT_EQ(l.iconScaleY, static_cast<float>(c.height / 600.0));

        EXPECT_EQ(l.sliderWidth, 20);
        EXPECT_EQ(l.tinyFontSize, 10);
        EXPECT_EQ(l.counterShadowOffset, 3.0f);
        EXPECT_EQ(l.creditMargin, 20);
        EXPECT_EQ(l.creditFromBottom, 30);
        EXPECT_EQ(l.sliderGrabMargin, 0);
        EXPECT_EQ(l.sizing, ScreenSizing::Desktop);
    }
}

// Sized for touch, only the sliders' grab zones (44 across) and the credit line's font (12)
// differ from the desktop's: the screen's drawing otherwise stands where it did.
TEST_P(LayoutAtSize, touchWidensTheGrabZonesAndTheCreditFontAndMovesNothingElse) {
    const SizeCase& c = GetParam();
    const ScreenLayout desk = LayOutScreen(c.width, c.height, 2.0f);
    const ScreenLayout touch = LayOutScreen(c.width, c.height, 2.0f, ScreenSizing::Touch);
    EXPECT_EQ(touch.sliderWidth + 2 * touch.sliderGrabMargin, 44);
    EXPECT_EQ(touch.tinyFontSize, 12);
    ScreenLayout same = touch;
    same.sizing = desk.sizing;
    same.sliderGrabMargin = desk.sliderGrabMargin;
    same.tinyFontSize = desk.tinyFontSize;
    EXPECT_TRUE(same == desk);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutAtSize,
                         testing::Values(SizeCase{500, 400, 300, 166, 160, 66, 33, 362, 422},
                                         SizeCase{640, 470, 384, 195, 188, 78, 39, 463, 540},
                                         // The height of 600 takes the sliders' top to 249 (2.4 in
                                         // single precision). Narrower than 5 : 4: the counters'
                                         // size keeps a three-digit level inside the panel.
                                         SizeCase{700, 600, 420, 249, 240, 100, 46, 506, 590},
                                         SizeCase{1000, 800, 600, 333, 320, 133, 66, 722, 842},
                                         SizeCase{1920, 400, 1152, 166, 160, 66, 33, 1384, 1615},
                                         SizeCase{1920, 1080, 1152, 449, 432, 180, 90, 1384, 1615},
                                         SizeCase{400, 320, 240, 133, 128, 53, 26, 290, 338}),
                         [](const auto& test) {
                             return std::to_string(test.param.width) + "x" +
                                    std::to_string(test.param.height);
                         });

struct IconSourceCase {
    int32_t width, height;
    float pixelRatio;
    bool fromShapes;
};

// The shipped icons are drawn for a 700 x 600 window; shown any larger in the display's pixels,
// in either direction, they would be stretched, so they are rendered from their shapes instead.
TEST(IconSource, theShapesServeOnlyWhereTheImagesWouldBeEnlargedOnTheDisplay) {
    for (const IconSourceCase& c :
         {IconSourceCase{500, 400, 1.0f, false}, IconSourceCase{700, 600, 1.0f, false},
          IconSourceCase{701, 600, 1.0f, true}, IconSourceCase{700, 601, 1.0f, true},
          IconSourceCase{1920, 400, 1.0f, true}, IconSourceCase{400, 320, 1.0f, false},
          IconSourceCase{500, 400, 2.0f, true}, IconSourceCase{400, 320, 1.5f, false},
          IconSourceCase{700, 600, 1.25f, true}})
        EXPECT_EQ(LayOutScreen(c.width, c.height, c.pixelRatio).IconsFromShapes(), c.fromShapes)
            << c.width << " x " << c.height << " at " << c.pixelRatio;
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
        // Each key's block is inset by one unit on every side.
        const int32_t keyWidth = l.keypadWidth / 3 - 2;
        const int32_t keyHeight = l.keypadHeight / 4 - 2;
        for (const char16_t label : platform::Text(u"0123456789.")) {
            const platform::Glyph& glyph = font->GetGlyph(label);
            EXPECT_LE(glyph.width - 2, keyWidth)
                << shape.width << " x " << shape.height << ", label " << char(label);
            EXPECT_LE(glyph.height - 2, keyHeight)
                << shape.width << " x " << shape.height << ", label " << char(label);
        }
    }
}

} // namespace
} // namespace cadexa
