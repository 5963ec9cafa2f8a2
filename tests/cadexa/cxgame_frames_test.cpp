// The game screen's frames as recordings, the way the renderer compares them: a frame in which
// nothing happens records exactly what the frame before recorded, so it may be presented again
// without being drawn, and every change the player can see makes the recording differ.
#include "game_screen_fixture.h"

#include <functional>

namespace cadexa {
namespace {

class Frames : public GameScreen {
  protected:
    // The player's turn, with the last flash of the preview long over.
    void StartIdle() {
        Start(cxGame::piString, 3);
        RunPreview();
        Clock().Advance(1000);
        Frame();
        Frame();
    }

    // The primitives of the next frame, 16 ms on.
    std::vector<platform::DrawnPrimitive> NextFrame() {
        Clock().Advance(16);
        Frame();
        return Drawn();
    }
};

TEST_F(Frames, aFrameInWhichNothingHappensRecordsWhatTheOneBeforeDid) {
    StartIdle();
    const auto before = NextFrame();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(NextFrame(), before);
    // A key pressed and its flash over: the screen is as it was, and so is the recording.
    Type(platform::KEY_0 + 3);
    NextFrame();
    Clock().Advance(400);
    Frame();
    EXPECT_EQ(NextFrame(), before);
}

void Post(int32_t id, int32_t data, int32_t x = 0, int32_t y = 0) {
    platform::PostEvent(platform::Event::Create(id, nullptr, data, 0, x, y));
}

struct ChangeCase {
    const char* name;
    std::function<void(cxGame&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class Changes : public Frames, public testing::WithParamInterface<ChangeCase> {};

TEST_P(Changes, makeTheFrameDiffer) {
    StartIdle();
    const auto before = NextFrame();
    GetParam().change(*game);
    EXPECT_NE(NextFrame(), before);
}

INSTANTIATE_TEST_SUITE_P(
    WhatThePlayerCanSee, Changes,
    testing::Values(ChangeCase{"a_key_flashes",
                               [](cxGame&) { Post(platform::EVENT_KEYDOWN, platform::KEY_0 + 3); }},
                    ChangeCase{"the_volume_knob_moves", [](cxGame& g) { g.SetVolume(0.5f); }},
                    ChangeCase{"the_pace_icon_changes", [](cxGame& g) { g.SetSpeedMulti(0.0f); }},
                    ChangeCase{"the_keypad_moves",
                               [](cxGame&) { Post(platform::EVENT_KEYDOWN, platform::KEY_RIGHT); }},
                    ChangeCase{"the_pointer_rests_on_a_key",
                               [](cxGame&) { Post(platform::EVENT_MOUSEMOVE, 0, 50, 50); }}),
    [](const testing::TestParamInfo<ChangeCase>& test) { return test.param.name; });

} // namespace
} // namespace cadexa
