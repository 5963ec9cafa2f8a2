#include "cadexa/numpad.h"
#include "gui/slider.h"
#include "platform/clock/clock.h"
#include "platform/clock/testing/manual_clock.h"
#include "window/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using window_testing::Rgb;
using window_testing::Snapshot;

// A keypad of 50 x 30 keys in the top-left corner of the 200 x 150 window, a vertical slider
// to its right and a horizontal one below it, on white, drawn by the GL backend.
class WidgetsOnScreen : public window_testing::WindowTest {
  protected:
    void SetUp() override {
        window_testing::WindowTest::SetUp();
        platform::SetClock(&clock);
        platform::SetClsColor(255, 255, 255);
        platform::Cls();
        pad = gui::cxGadget::New<cadexa::cxNumpad>()->Init(0, 0, 150, 120);
        vertical = gui::cxGadget::New<gui::cxSlider>()->CreateSlider(160, 10, 20, 100,
                                                                     gui::cxSlider::VERTICAL);
        vertical->SetSliderPercentage(0.5f);
        horizontal = gui::cxGadget::New<gui::cxSlider>()->CreateSlider(10, 128, 130, 16,
                                                                       gui::cxSlider::HORIZONTAL);
        horizontal->SetSliderPercentage(0.25f);
    }

    void TearDown() override {
        platform::SetClock(nullptr);
        window_testing::WindowTest::TearDown();
    }

    static void ExpectNear(Rgb got, Rgb expected, const char* what) {
        EXPECT_NEAR(got.red, expected.red, 2) << what;
        EXPECT_NEAR(got.green, expected.green, 2) << what;
        EXPECT_NEAR(got.blue, expected.blue, 2) << what;
    }

    platform::ManualClock clock{5000};
    std::shared_ptr<cadexa::cxNumpad> pad;
    std::shared_ptr<gui::cxSlider> vertical;
    std::shared_ptr<gui::cxSlider> horizontal;
};

const Rgb WHITE{255, 255, 255};
const Rgb FACE{188, 188, 188};
// White at 0.4 over the face, and over red.
const Rgb FACE_HIGHLIGHT{215, 215, 215};
const Rgb RED_HIGHLIGHT{255, 102, 102};

TEST_F(WidgetsOnScreen, KeysShowTheirBlocksWithTwoPixelSeamsAndAFlashingKeyIsRed) {
    pad->PressButton(5, nullptr);
    gui::cxGadget::RenderAll();
    const Snapshot shot = Shot();

    // Key k's lower-left corner (clear of label and highlight) and its top middle.
    for (int32_t k = 0; k <= 10; ++k) {
        const auto& key = *pad->Buttons()[k];
        const int x = key.GetX(), y = key.GetY(), h = key.GetHeight();
        const bool flashing = k == 5;
        EXPECT_EQ(shot.At(x + 3, y + h - 3), flashing ? (Rgb{255, 0, 0}) : FACE) << "key " << k;
        ExpectNear(shot.At(x + key.GetWidth() / 2, y + 3),
                   flashing ? RED_HIGHLIGHT : FACE_HIGHLIGHT, "highlight");
        EXPECT_EQ(shot.At(x, y + h - 3), WHITE) << "outer ring of key " << k;
    }
    // Keys 7 | 8 meet at x = 50 and rows 7 / 4 at y = 30: two unpainted pixels each.
    for (int x : {48, 49, 50, 51})
        EXPECT_EQ(shot.At(x, 25) == WHITE, x == 49 || x == 50) << "column " << x;
    for (int y : {28, 29, 30, 31})
        EXPECT_EQ(shot.At(10, y) == WHITE, y == 29 || y == 30) << "row " << y;
    // The double-width 0 has no seam in its middle.
    EXPECT_EQ(shot.At(49, 115), FACE);
    EXPECT_EQ(shot.At(50, 115), FACE);

    clock.Advance(300);
    gui::cxGadget::RenderAll();
    EXPECT_EQ(Shot().At(pad->Buttons()[5]->GetX() + 3, pad->Buttons()[5]->GetY() + 27), FACE);
}

TEST_F(WidgetsOnScreen, SlidersShowABlackTrackUnderATranslucentGreyKnob) {
    gui::cxGadget::RenderAll();
    const Snapshot shot = Shot();
    const Rgb knobOverWhite{153, 153, 153}; // grey 128 at 0.8 over white
    const Rgb knobOverTrack{102, 102, 102}; // and over black

    // Vertical: track 4 wide centred on x = 170 from y = 10 to 110; knob centred at y = 60.
    EXPECT_EQ(shot.At(170, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(shot.At(165, 20), WHITE);
    ExpectNear(shot.At(170, 60), knobOverTrack, "vertical knob over its track");
    ExpectNear(shot.At(163, 60), knobOverWhite, "vertical knob beside its track");
    EXPECT_EQ(shot.At(163, 80), WHITE);

    // Horizontal: track on y = 136 from x = 10 to 140; knob of 16 centred at x = 42.
    EXPECT_EQ(shot.At(100, 136), (Rgb{0, 0, 0}));
    EXPECT_EQ(shot.At(100, 131), WHITE);
    ExpectNear(shot.At(42, 136), knobOverTrack, "horizontal knob over its track");
    ExpectNear(shot.At(42, 131), knobOverWhite, "horizontal knob beside its track");
}

} // namespace
