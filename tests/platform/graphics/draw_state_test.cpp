/*
 * Checks the drawing state that the free functions set, and how it reaches the draw backend.
 * Setters change one shared current state; a draw call records a primitive together with that
 * state, and the tests read the records back from screen.backend.primitives. Each test therefore
 * builds an Offscreen before it sets or draws anything.
 */
#include "platform/graphics/draw.h"
#include "support/fixed_width_font.h"
#include "support/offscreen.h"

#include <array>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DrawState, startsWithTheValuesOfAFreshlyOpenedSurface) {
    testing_support::Offscreen screen(640, 480);
    SetColor(1, 2, 3);
    SetBlend(BlendMode::Alpha);
    SetScale(2, 2);
    // Colour, blend and scale were moved off their starting values above, and 320 x 200 differs
    // from the 640 x 480 screen, so a field the reset skipped would show.
    ResetDrawState(320, 200);
    const DrawState& s = CurrentDrawState();
    EXPECT_EQ((std::array{s.red, s.green, s.blue}), (std::array{255, 255, 255}));
    EXPECT_EQ(s.alpha, 1.0f);
    EXPECT_EQ(s.blend, BlendMode::Mask);
    EXPECT_EQ(s.scaleX, 1.0f);
    EXPECT_EQ(s.scaleY, 1.0f);
    EXPECT_EQ(s.lineWidth, 1.0f);
    EXPECT_EQ(s.viewport, (Viewport{0, 0, 320, 200}));
    EXPECT_EQ(s.originX, 0.0f);
    EXPECT_EQ(s.originY, 0.0f);
    // The default font is selected, and loaded only when a text first needs it.
    EXPECT_EQ(s.font, nullptr);
    EXPECT_EQ(GetImageFont(), DefaultFont());
    EXPECT_EQ(GraphicsWidth(), 320);
    EXPECT_EQ(GraphicsHeight(), 200);
}

TEST(DrawState, keepsColourAndAlphaAsSetAndClampsOnlyWhatIsDrawn) {
    testing_support::Offscreen screen;
    SetColor(300, -20, 128);
    SetAlpha(1.5f);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{300, -20, 128}));
    EXPECT_EQ(GetAlpha(), 1.5f);

    // Two rectangles test both ends of the range: alpha 1.5 is drawn as 1 and -0.5 as 0, while red
    // 300 becomes 255 and green -20 becomes 0.
    DrawRect(0, 0, 10, 10);
    SetAlpha(-0.5f);
    DrawRect(0, 0, 10, 10);
    ASSERT_EQ(screen.backend.primitives.size(), 2u);
    const DrawState& drawn = screen.backend.primitives[0].state;
    EXPECT_EQ((std::array{drawn.ClampedRed(), drawn.ClampedGreen(), drawn.ClampedBlue()}),
              (std::array{255, 0, 128}));
    EXPECT_EQ(drawn.ClampedAlpha(), 1.0f);
    EXPECT_EQ(screen.backend.primitives[1].state.ClampedAlpha(), 0.0f);
}

TEST(DrawState, eachPrimitiveCarriesTheStateItWasDrawnWith) {
    testing_support::Offscreen screen;
    SetBlend(BlendMode::Alpha);
    SetScale(-1, 3);
    SetLineWidth(4);
    SetViewport(5, 6, 7, 8);
    SetOrigin(10, 20);
    DrawLine(1, 2, 3, 4);
    // Changing the scale between the draws shows that the first primitive holds its own copy: it
    // must still report -1 and 3.
    SetScale(1, 1);
    DrawOval(0, 0, 5, 5);
    const auto& p = screen.backend.primitives;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, PrimitiveKind::Line);
    // The third and fourth arguments of a line are recorded as given, not as differences: 3 and 4,
    // not 2 and 2.
    EXPECT_EQ((std::array{p[0].x, p[0].y, p[0].width, p[0].height}),
              (std::array{1.f, 2.f, 3.f, 4.f}));
    EXPECT_EQ(p[0].state.blend, BlendMode::Alpha);
    EXPECT_EQ(p[0].state.scaleX, -1.0f);
    EXPECT_EQ(p[0].state.scaleY, 3.0f);
    EXPECT_EQ(p[0].state.lineWidth, 4.0f);
    EXPECT_EQ(p[0].state.viewport, (Viewport{5, 6, 7, 8}));
    EXPECT_EQ(p[0].state.originX, 10.0f);
    EXPECT_EQ(p[1].state.scaleX, 1.0f);
}

TEST(DrawState, measuresTextInTheSelectedFontAndFallsBackToTheDefault) {
    testing_support::Offscreen screen;
    auto font = std::make_shared<testing_support::FixedWidthFont>(10, 12);
    SetImageFont(font);
    // Four characters of width 10 make 40; the height is 12 whatever the text.
    EXPECT_EQ(TextWidth(u"abcd"), 40);
    EXPECT_EQ(TextHeight(u"anything"), 12);
    DrawText(u"hi", 3, 4);
    EXPECT_EQ(screen.backend.primitives.at(0).state.font, font);
    // A null font selects the default one again rather than leaving no font.
    SetImageFont(nullptr);
    EXPECT_EQ(GetImageFont(), DefaultFont());
    EXPECT_EQ(TextWidth(u"abcd"), DefaultFont()->TextWidth(u"abcd"));
}

TEST(DrawState, dropsPrimitivesWhenNoBackendIsInstalled) {
    testing_support::Offscreen screen;
    SetDrawBackend(nullptr);
    DrawRect(0, 0, 1, 1);
    DrawText(u"x", 0, 0);
    EXPECT_TRUE(screen.backend.primitives.empty());
}

} // namespace
} // namespace platform
