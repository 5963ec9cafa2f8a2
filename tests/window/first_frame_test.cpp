// The game's start-up as the program entry runs it, on a real window: nothing is on screen until
// the first frame is, and that frame already shows the first previewed key red. The clock stands
// still, so what the first frame shows does not depend on how long anything took.
#include "cadexa/startup.h"
#include "gui/gui.h"
#include "platform/clock/clock.h"
#include "platform/clock/testing/manual_clock.h"
#include "platform/window/window.h"
#include "support/xwd_image.h"
#include "window/window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::Rgb;

bool IsRed(Rgb p) {
    return p.r == 255 && p.g == 0 && p.b == 0;
}
bool IsKeyGrey(Rgb p) {
    return p.r == 188 && p.g == 188 && p.b == 188;
}
bool IsWhite(Rgb p) {
    return p.r == 255 && p.g == 255 && p.b == 255;
}

class FirstFrame : public testing::Test {
  protected:
    void SetUp() override {
        RegisterGameFiles();
        gui::StartGadgetInput();
        platform::SetClock(&clock);
        platform::ResetInput();
    }
    void TearDown() override {
        game.reset();
        platform::CloseGraphics();
        platform::SetClock(nullptr);
    }

    platform::ManualClock clock{50000};
    std::shared_ptr<cadexa::cxGame> game;
};

// A point of key k's plain block, below its label and highlight (the default layout: keypad
// at x 5, keys 100 x 100).
Rgb KeyColour(const testing_support::XwdImage& shot, int key) {
    const int column = (key - 1) % 3;
    const int row = 2 - (key - 1) / 3;
    return shot.At(5 + 100 * column + 10, 100 * row + 90);
}

TEST_F(FirstFrame, NothingIsShownBeforeItAndItShowsTheFirstPreviewedKeyRed) {
    const auto ini = cadexa::TTarnIni::Create(u"");
    const cadexa::GameSettings settings = cadexa::ConvertSettings(cadexa::ReadSettings(*ini));
    ASSERT_TRUE(platform::OpenGraphics(settings.width, settings.height, 0, 60, 0).ok);
    EXPECT_FALSE(window_testing::ShownOnScreen().has_value()) << "shown when opened";

    game = cadexa::CreateGameScreen(settings, std::string(CADEXA_ASSETS_DIR) + "/Sound");
    platform::SetClsColor(255, 255, 255);
    cadexa::DrawFirstFrameUnseen(*game);
    EXPECT_FALSE(window_testing::ShownOnScreen().has_value()) << "shown by the unseen frame";

    cadexa::RunFrame(*game);
    const auto shot = window_testing::ShownOnScreen();
    ASSERT_TRUE(shot.has_value()) << "not shown by the first frame";
    ASSERT_EQ(shot->Width(), 500);
    // Key 3, the first of pi, flashes; every other key is at rest; the panel is white.
    EXPECT_PRED1(IsRed, KeyColour(*shot, 3));
    for (int key : {1, 2, 4, 5, 6, 7, 8, 9})
        EXPECT_PRED1(IsKeyGrey, KeyColour(*shot, key)) << "key " << key;
    EXPECT_PRED1(IsWhite, shot->At(340, 300));
    // The counters are drawn, in black.
    bool black = false;
    for (int y = 10; y < 60 && !black; ++y)
        for (int x = 310; x < 500 && !black; ++x)
            black = shot->At(x, y).r == 0;
    EXPECT_TRUE(black);
}

} // namespace
