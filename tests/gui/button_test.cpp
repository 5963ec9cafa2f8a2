/*
 * Checks what a button draws and which events it raises, using a recording graphics backend and a
 * clock moved by hand. Mouse input goes in through the fixture's helpers, then a render is
 * captured as a list of primitives: block, highlight and label, in that order, each with the
 * drawing state it was drawn under. The flash tests move the clock between renders, also across
 * the wrap of its 32 bits.
 */
#include "gui/button.h"
#include "support/gadget_input.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>

namespace gui {
namespace {

using platform::PrimitiveKind;
using platform::Viewport;

class Button : public testing_support::GadgetScreen {
  protected:
    // Renders once and returns what was drawn.
    std::vector<platform::DrawnPrimitive> Draw(cxButton& button) {
        // Cleared first, so that index 0 is this frame's block. The list is returned as a copy and
        // stays valid after the next Draw.
        screen.backend.primitives.clear();
        button.Render();
        return screen.backend.primitives;
    }

    // Draws a frame to find out. Green has to be 0 as well, since a red of 255 alone would also
    // fit white; the greys of the other states have equal parts.
    bool ShowsRed(cxButton& button) {
        const auto drawn = Draw(button);
        return drawn.at(0).state.red == 255 && drawn.at(0).state.green == 0;
    }
};

TEST_F(Button, NewButtonDrawsItsInsetBlockHighlightAndUnclippedLabel) {
    auto button = cxGadget::New<cxButton>();
    const auto drawn = Draw(*button);

    ASSERT_EQ(drawn.size(), 3u);
    const auto& block = drawn[0];
    EXPECT_EQ(block.kind, PrimitiveKind::Rect);
    // The new button covers (0, 0) to (50, 50); the block is inset by one pixel on each side,
    // which leaves 48.
    EXPECT_EQ(block.x, 1.0f);
    EXPECT_EQ(block.y, 1.0f);
    EXPECT_EQ(block.width, 48.0f);
    EXPECT_EQ(block.height, 48.0f);
    EXPECT_EQ(block.state.red, 188);
    EXPECT_EQ(block.state.green, 188);
    EXPECT_EQ(block.state.blue, 188);
    EXPECT_EQ(block.state.alpha, 1.0f);
    EXPECT_EQ(block.state.blend, platform::BlendMode::Alpha);
    EXPECT_EQ(block.state.viewport, (Viewport{1, 1, 48, 48}));

    const auto& highlight = drawn[1];
    EXPECT_EQ(highlight.kind, PrimitiveKind::Oval);
    // The oval is 5/3 of the button's width and centred on it: (50 - 83.33) / 2 = -16.67. It
    // starts half a height above the button, so its lower half falls on the block's upper half,
    // and the viewport cuts off the rest.
    EXPECT_FLOAT_EQ(highlight.x, -50.0f / 3.0f);
    EXPECT_EQ(highlight.y, -25.0f);
    EXPECT_EQ(highlight.width, 50.0f * 1.6666666f);
    EXPECT_EQ(highlight.height, 50.0f);
    EXPECT_EQ(highlight.state.red, 255);
    EXPECT_EQ(highlight.state.blue, 255);
    EXPECT_FLOAT_EQ(highlight.state.alpha, 0.4f);
    EXPECT_EQ(highlight.state.viewport, (Viewport{1, 1, 48, 48}));

    // "button" is 60 by 12: centred on (25, 25).
    const auto& label = drawn[2];
    EXPECT_EQ(label.kind, PrimitiveKind::TextRun);
    EXPECT_EQ(label.text, u"button");
    EXPECT_EQ(label.x, -5.0f);
    EXPECT_EQ(label.y, 19.0f);
    EXPECT_EQ(label.state.red, 0);
    EXPECT_FLOAT_EQ(label.state.alpha, 0.7f);
    // The label is drawn under the whole screen's viewport and not the block's, so a text wider
    // than its button, here 60 on 50, is not cut off.
    EXPECT_EQ(label.state.viewport, (Viewport{0, 0, 500, 400}));
    EXPECT_EQ(label.state.font, font);

    // Render leaves its blend mode and the label's alpha set; whatever is drawn next starts from
    // these.
    EXPECT_EQ(platform::GetBlend(), platform::BlendMode::Alpha);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.7f);
}

// Flags to be combined with |. The test applies them in the order of its own lines, not of their
// values: the release comes before the flash.
enum Steps { HOVER = 1, PRESS = 2, DRAG_OUT = 4, FLASH = 8, RELEASE_OUTSIDE = 16 };

// One combination of steps with the block colour it must give; `down` is the shift in pixels of
// highlight and label.
struct LookCase {
    const char* name;
    int steps;
    int red, green, blue;
    float down;
};

class ButtonLook : public Button, public testing::WithParamInterface<LookCase> {};

// The button covers (100, 100) to (160, 140).
TEST_P(ButtonLook, ShowsTheColourAndShiftOfItsState) {
    const LookCase& c = GetParam();
    auto button = cxGadget::New<cxButton>();
    button->SetPosition(100, 100);
    button->SetSize(60, 40);
    if (c.steps & HOVER) MoveTo(130, 120);
    if (c.steps & PRESS) Press(130, 120);
    if (c.steps & DRAG_OUT) MoveTo(300, 300);
    if (c.steps & RELEASE_OUTSIDE) Release(300, 300);
    if (c.steps & FLASH) button->Flash();

    const auto drawn = Draw(*button);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].state.red, c.red);
    EXPECT_EQ(drawn[0].state.green, c.green);
    EXPECT_EQ(drawn[0].state.blue, c.blue);
    EXPECT_EQ(drawn[0].state.alpha, 1.0f);
    // Unshifted, the highlight starts at 100 - 40 / 2 = 80. The label is 60 by 12, as wide as the
    // button, so it starts at x = 100 and y = 120 - 6 = 114.
    EXPECT_EQ(drawn[1].y, 80.0f + c.down);
    EXPECT_EQ(drawn[2].x, 100.0f + c.down);
    EXPECT_EQ(drawn[2].y, 114.0f + c.down);
}

// Hovering adds 20 to the resting 188 and pressing adds 40. A press outlasts a drag off the button
// and ends with the release, even one outside. A flash replaces the colour only: the shift of a
// pressed button stays.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonLook,
    testing::Values(LookCase{"AtRest", 0, 188, 188, 188, 0},
                    LookCase{"Hovered", HOVER, 208, 208, 208, 0},
                    LookCase{"Pressed", PRESS, 228, 228, 228, 1},
                    LookCase{"HoveredAndPressed", HOVER | PRESS, 228, 228, 228, 1},
                    LookCase{"PressedAndDraggedOut", HOVER | PRESS | DRAG_OUT, 228, 228, 228, 1},
                    LookCase{"ReleasedOutsideAfterADrag",
                             HOVER | PRESS | DRAG_OUT | RELEASE_OUTSIDE, 188, 188, 188, 0},
                    LookCase{"Flashing", FLASH, 255, 0, 0, 0},
                    LookCase{"FlashingWhileHoveredAndPressed", HOVER | PRESS | FLASH, 255, 0, 0,
                             1}),
    [](const auto& test) { return test.param.name; });

// A button whose block colour is replaced after it has been drawn hovered: the hover shade,
// kept from frame to frame, must follow the new colour.
class RecolouredButton : public cxButton {
  public:
    using cxButton::cxButton;
    // Only the colour is replaced; the button is not told, so it has to notice at the next render.
    void SetBlockColour(aurel::TColourPtr colour) { _backcol = std::move(colour); }
};

TEST_F(Button, ShadesFollowABlockColourReplacedBetweenFrames) {
    auto button = cxGadget::New<RecolouredButton>();
    button->SetPosition(100, 100);
    button->SetSize(60, 40);
    MoveTo(130, 120);
    // This hovered frame comes before the change, so that a shade of the old colour exists which
    // could wrongly be used again.
    EXPECT_EQ(Draw(*button).at(0).state.red, 208);
    button->SetBlockColour(aurel::TColour::CreateRGB(10, 20, 30, 1.0f));
    const auto hovered = Draw(*button).at(0).state;
    // The same steps from the new colour: 10, 20, 30 plus 20 when hovered, and plus 40 when
    // pressed below.
    EXPECT_EQ((std::array{hovered.red, hovered.green, hovered.blue}), (std::array{30, 40, 50}));
    Press(130, 120);
    const auto pressed = Draw(*button).at(0).state;
    EXPECT_EQ((std::array{pressed.red, pressed.green, pressed.blue}), (std::array{50, 60, 70}));
}

TEST_F(Button, FlashLastsThreeHundredMillisecondsThenThePressedColourReturns) {
    auto button = cxGadget::New<cxButton>();
    Press(10, 10);
    button->Flash();
    EXPECT_TRUE(ShowsRed(*button));
    // The limits are exact: still red after 299 ms, no longer at 300. The mouse button was not
    // released, so the pressed 228 shows again.
    screen.clock.Advance(299);
    EXPECT_TRUE(ShowsRed(*button));
    screen.clock.Advance(1);
    EXPECT_FALSE(ShowsRed(*button));
    EXPECT_EQ(Draw(*button)[0].state.red, 228);
}

TEST_F(Button, SecondFlashRestartsTheTime) {
    auto button = cxGadget::New<cxButton>();
    button->Flash();
    screen.clock.Advance(200);
    button->Flash();
    // Now 499 ms after the first flash but 299 after the second, and only the second counts.
    screen.clock.Advance(299);
    EXPECT_TRUE(ShowsRed(*button));
    screen.clock.Advance(1);
    EXPECT_FALSE(ShowsRed(*button));
}

TEST_F(Button, FlashStartedJustBeforeTheClockWrapsStillEnds) {
    // The clock wraps 100 ms into the flash. The readings at 150, 299 and 300 ms are all negative,
    // so the elapsed time has to come from a difference that survives the wrap.
    screen.clock.Set(INT32_MAX - 99);
    auto button = cxGadget::New<cxButton>();
    EXPECT_FALSE(ShowsRed(*button));
    button->Flash();
    screen.clock.Advance(150);
    EXPECT_TRUE(ShowsRed(*button));
    screen.clock.Advance(149);
    EXPECT_TRUE(ShowsRed(*button));
    screen.clock.Advance(1);
    EXPECT_FALSE(ShowsRed(*button));
}

// The clock is 32 bits wide and wraps every 49.7 days; a key that is not flashing must stay
// unlit through any number of wraps, whether it never flashed or flashed long ago.
TEST_F(Button, AKeyThatIsNotFlashingStaysUnlitAsTheClockRunsOnAndWraps) {
    const int32_t start = screen.clock.Millisecs();
    auto never = cxGadget::New<cxButton>();
    auto flashed = cxGadget::New<cxButton>();
    flashed->Flash();
    ASSERT_TRUE(ShowsRed(*flashed));
    // A frame is drawn after the flash has run out; none of the later readings may light this
    // button again.
    screen.clock.Advance(301);
    ASSERT_FALSE(ShowsRed(*flashed));

    const int64_t HALF = int64_t{1} << 31;
    const int64_t WRAP = int64_t{1} << 32;
    // The first two offsets bring the clock to its largest and then its smallest value. HALF is
    // where a signed 32-bit difference from the start turns negative. At WRAP + 150 the clock
    // reads just 150 ms past the flash's start again, so comparing with a remembered start time
    // would light the key.
    for (const int64_t later : {HALF - start - 1, HALF - start, HALF, HALF + 301, HALF + 500,
                                WRAP - 1000, WRAP - 1, WRAP, WRAP + 150, 3 * WRAP + 10}) {
        // The sum is made in 64 bits, cut to its low 32 and then read as signed, as the wrapping
        // clock would show it.
        screen.clock.Set(static_cast<int32_t>(static_cast<uint32_t>(start + later)));
        EXPECT_FALSE(ShowsRed(*never)) << "never flashed, " << later << " ms on";
        EXPECT_FALSE(ShowsRed(*flashed)) << "flashed, " << later << " ms on";
    }
}

// A frame that comes long after the last one (a machine woken from sleep) still ends the flash.
TEST_F(Button, AFlashEndsEvenWhenTheNextFrameComesMoreThanHalfAWrapLater) {
    auto button = cxGadget::New<cxButton>();
    button->Flash();
    screen.clock.Advance(100);
    ASSERT_TRUE(ShowsRed(*button));
    // Together 2147484247 ms since the flash. As a signed 32-bit difference that is negative, and
    // a plain test for less than 300 would keep the button red.
    screen.clock.Advance(INT32_MAX);
    screen.clock.Advance(500);
    EXPECT_FALSE(ShowsRed(*button));
}

TEST_F(Button, MouseDownRaisesTheActionRightAfterTheMouseDownEventAndUpOnlyReportsUp) {
    auto button = cxGadget::New<cxButton>();
    button->SetPosition(100, 100);
    Watch(*button);
    auto extra = std::make_shared<platform::Object>();
    MoveTo(110, 120);
    platform::PostEvent(
        platform::Event::Create(platform::EVENT_MOUSEDOWN, nullptr, 2, 0, 110, 120, extra));
    Release(150, 150); // on the bottom-right edge, which is inside

    // The action comes with the press, not the release. The enter event stems from the move before
    // it.
    EXPECT_EQ(log->Ids(), (std::vector<int32_t>{EVENT_MOUSEENTER, EVENT_MOUSEDOWN,
                                                EVENT_GADGETACTION, EVENT_MOUSEUP}));
    // Index 2 is the action. It carries the press's button number, position and extra object, but
    // names the button as source and origin.
    const cxEvent& action = *log->events[2];
    EXPECT_EQ(action.origin, button);
    EXPECT_EQ(action.source, button);
    EXPECT_EQ(action.parent, nullptr);
    EXPECT_EQ(action.data, 2.0f);
    EXPECT_EQ(action.x, 110);
    EXPECT_EQ(action.y, 120);
    EXPECT_EQ(action.extra, extra);
    EXPECT_FALSE(button->flashtime.IsSet()) << "a click does not flash";
}

TEST_F(Button, BlockIsClippedInWindowPixelsWhateverTheOriginAndRestoresTheAlpha) {
    // The origin moves the viewport but not the recorded coordinates: the block stays at 31.5,
    // 41.5, while its clip starts at 41.5, 61.5, cut to 41, 61.
    platform::SetOrigin(10.0f, 20.0f);
    platform::SetColor(1, 2, 3);
    platform::SetAlpha(0.5f);
    cxButton::RenderBlock(30.5f, 40.5f, 20.0f, 10.0f, 1);

    const auto& drawn = screen.backend.primitives;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, PrimitiveKind::Rect);
    EXPECT_EQ(drawn[0].x, 31.5f);
    EXPECT_EQ(drawn[0].y, 41.5f);
    EXPECT_EQ(drawn[0].width, 18.0f);
    EXPECT_EQ(drawn[0].height, 8.0f);
    EXPECT_EQ(drawn[0].state.red, 1);
    EXPECT_EQ(drawn[0].state.alpha, 0.5f);
    EXPECT_EQ(drawn[0].state.viewport, (Viewport{41, 61, 18, 8}));
    EXPECT_EQ(drawn[1].kind, PrimitiveKind::Oval);
    // The last argument, 1, shifts the highlight down: 40.5 - 10 / 2 + 1 = 36.5. Its alpha is 0.4
    // of the caller's 0.5.
    EXPECT_FLOAT_EQ(drawn[1].x, 30.5f - 20.0f / 3.0f);
    EXPECT_EQ(drawn[1].y, 36.5f);
    EXPECT_FLOAT_EQ(drawn[1].state.alpha, 0.2f);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.5f);
    // Unlike the alpha, the viewport is not put back, so a caller has to set its own before
    // drawing more.
    EXPECT_EQ(platform::GetViewport(), (Viewport{41, 61, 18, 8}));
}

TEST_F(Button, LabelUsesItsOwnFontWhenSetAndTheCurrentOneOtherwise) {
    auto button = cxGadget::New<cxButton>();
    button->SetText(u"ok");
    EXPECT_EQ(button->GetText(), u"ok");
    auto narrow = std::make_shared<testing_support::FixedWidthFont>(7, 9);
    button->SetFont(narrow);
    auto label = Draw(*button)[2];
    EXPECT_EQ(label.text, u"ok");
    EXPECT_EQ(label.state.font, narrow);
    EXPECT_EQ(label.x, 18.0f); // 25 - 14 / 2
    // Half of 9 is taken in whole numbers, 4, which gives 21 and not 20.5.
    EXPECT_EQ(label.y, 21.0f); // 25 - 9 / 2

    button->SetFont(nullptr);
    // Without a font of its own the label uses whichever is current when it is drawn. That font is
    // 10 wide, so x = 25 - 20 / 2 = 15.
    platform::SetImageFont(font);
    label = Draw(*button)[2];
    EXPECT_EQ(label.state.font, font);
    EXPECT_EQ(label.x, 15.0f);
}

} // namespace
} // namespace gui
