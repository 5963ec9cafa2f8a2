#include "game_screen_fixture.h"
#include "platform/graphics/draw.h"
#include "support/gadget_rect.h"

#include <cmath>
#include <limits>

namespace cadexa {
namespace {

using testing_support::Place;
using testing_support::Rect;

struct LayoutCase {
    int width, height;
    int32_t offset;
    int32_t w, h;
    Rect key7, key0, volume, speed;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << " at X " << c.offset;
}

class Layout : public GameScreen, public testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, placesTheKeypadAndBothSlidersForTheWindowAndOffset) {
    const LayoutCase& c = GetParam();
    OpenScreen(c.width, c.height, 1000);
    Start(cxGame::piString, 3, 1.2f, c.offset);

    EXPECT_EQ(game->w, c.w);
    EXPECT_EQ(game->h, c.h);
    EXPECT_EQ(game->x, c.offset);
    EXPECT_EQ(Place(*game->numpad->Buttons()[7]), c.key7);
    EXPECT_EQ(Place(*game->numpad->Buttons()[0]), c.key0);
    EXPECT_EQ(Place(*game->View().volumeslider), c.volume);
    EXPECT_EQ(Place(*game->View().speedslider), c.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Layout,
    testing::Values(LayoutCase{500,
                               400,
                               5,
                               300,
                               400,
                               {5, 0, 100, 100},
                               {5, 300, 200, 100},
                               {362, 166, 20, 160},
                               {422, 166, 20, 160}},
                    // The offset is halved in floating point and only the sum truncated.
                    LayoutCase{500,
                               400,
                               -5,
                               300,
                               400,
                               {-5, 0, 100, 100},
                               {-5, 300, 200, 100},
                               {357, 166, 20, 160},
                               {417, 166, 20, 160}},
                    // 600 / 2.4f is just below 250.
                    LayoutCase{700,
                               600,
                               0,
                               420,
                               600,
                               {0, 0, 140, 150},
                               {0, 450, 280, 150},
                               {504, 249, 20, 240},
                               {588, 249, 20, 240}},
                    LayoutCase{640,
                               470,
                               -5,
                               384,
                               470,
                               {-5, 0, 128, 117},
                               {-5, 352, 256, 117},
                               {458, 195, 20, 188},
                               {535, 195, 20, 188}},
                    LayoutCase{1920,
                               1080,
                               5,
                               1152,
                               1080,
                               {5, 0, 384, 270},
                               {5, 810, 768, 270},
                               {1384, 449, 20, 432},
                               {1615, 449, 20, 432}},
                    LayoutCase{350,
                               300,
                               0,
                               210,
                               300,
                               {0, 0, 70, 75},
                               {0, 225, 140, 75},
                               {252, 124, 20, 120},
                               {294, 124, 20, 120}}));

// A new size of the window is laid out by the rules of the first: once, on the next frame, with
// the keypad's offset kept and the fonts made again at the new sizes, not again every frame.
TEST_F(GameScreen, aResizedWindowIsLaidOutOnceAsIfItHadOpenedAtThatSize) {
    OpenScreen(500, 400, 1000);
    Start(cxGame::piString, 3, 1.2f, 5);
    Frame();
    platform::ResizeDrawSurface(1000, 800);
    Frame();
    EXPECT_EQ(game->w, 600);
    EXPECT_EQ(game->h, 800);
    EXPECT_EQ(game->x, 5);
    EXPECT_EQ(Place(*game->numpad->Buttons()[7]), (Rect{5, 0, 200, 200}));
    EXPECT_EQ(Place(*game->numpad->Buttons()[0]), (Rect{5, 600, 400, 200}));
    EXPECT_EQ(Place(*game->numpad->Buttons()[10]), (Rect{405, 600, 200, 200}));
    EXPECT_EQ(Place(*game->View().volumeslider), (Rect{722, 333, 20, 320}));
    EXPECT_EQ(Place(*game->View().speedslider), (Rect{842, 333, 20, 320}));
    EXPECT_EQ(game->View().bigfont->PixelSize(), 133);
    EXPECT_EQ(game->View().smallfont->PixelSize(), 66);
    EXPECT_EQ(game->View().tinyfont->PixelSize(), 10);

    const auto fonts = game->View().bigfont;
    Frame();
    EXPECT_EQ(game->View().bigfont, fonts);

    platform::ResizeDrawSurface(500, 400);
    Frame();
    EXPECT_EQ(Place(*game->numpad->Buttons()[7]), (Rect{5, 0, 100, 100}));
    EXPECT_EQ(Place(*game->View().volumeslider), (Rect{362, 166, 20, 160}));
    EXPECT_EQ(game->View().bigfont->PixelSize(), 66);
}

struct ArrowCase {
    const char* name;
    std::vector<int32_t> held;
    int32_t x;
    Rect volume;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrowKeys : public GameScreen, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeys, moveTheKeypadOnePixelAndTheSlidersHalfAPixelPerFrame) {
    const ArrowCase& c = GetParam();
    Start(cxGame::piString, 3, 1.2f, 5);
    for (int32_t code : c.held)
        Post(platform::EVENT_KEYDOWN, code);
    for (int frame = 0; frame < 60; ++frame)
        Frame();

    EXPECT_EQ(game->x, c.x);
    EXPECT_EQ(game->numpad->GetX(), c.x);
    EXPECT_EQ(Place(*game->View().volumeslider), c.volume);
    EXPECT_EQ(game->View().speedslider->GetX(), c.volume.x + 60);
}

INSTANTIATE_TEST_SUITE_P(
    Held, ArrowKeys,
    testing::Values(ArrowCase{"right", {platform::KEY_RIGHT}, 65, {392, 166, 20, 160}},
                    ArrowCase{"left", {platform::KEY_LEFT}, -55, {332, 166, 20, 160}},
                    ArrowCase{
                        "both", {platform::KEY_RIGHT, platform::KEY_LEFT}, 5, {362, 166, 20, 160}}),
    [](const testing::TestParamInfo<ArrowCase>& test) { return test.param.name; });

struct ClampCase {
    float asked;
    float kept;
    float knobFromBottom; // the slider's own reading: 1 at the top, 0 at the bottom
};

void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << c.asked;
}

class VolumeClamp : public GameScreen, public testing::WithParamInterface<ClampCase> {};

TEST_P(VolumeClamp, keepsTheVolumeInRangeWithFullVolumeAtTheTop) {
    const ClampCase& c = GetParam();
    Start(cxGame::piString, 3);
    game->SetVolume(c.asked);

    EXPECT_EQ(game->View().volume, c.kept);
    EXPECT_EQ(game->View().channel->Volume(), c.kept);
    ASSERT_FALSE(audio.volumeChanges.empty());
    EXPECT_EQ(audio.volumeChanges.back().channel, game->View().channel.get());
    EXPECT_FLOAT_EQ(game->View().volumeslider->GetSliderPercentage(), c.knobFromBottom);
}

INSTANTIATE_TEST_SUITE_P(Values, VolumeClamp,
                         testing::Values(ClampCase{2.0f, 1.0f, 1.0f}, ClampCase{-1.0f, 0.0f, 0.0f},
                                         ClampCase{0.25f, 0.25f, 0.25f},
                                         ClampCase{std::nanf(""), 0.0f, 0.0f}));

class SpeedClamp : public GameScreen, public testing::WithParamInterface<ClampCase> {};

TEST_P(SpeedClamp, keepsTheMultiplierInRangeWithTheFastestPaceAtTheTop) {
    const ClampCase& c = GetParam();
    Start(cxGame::piString, 3);
    game->SetSpeedMulti(c.asked);

    EXPECT_EQ(game->View().speedmulti, c.kept);
    EXPECT_FLOAT_EQ(game->View().speedslider->GetSliderPercentage(), c.knobFromBottom);
}

INSTANTIATE_TEST_SUITE_P(Values, SpeedClamp,
                         testing::Values(ClampCase{5.0f, 3.0f, 0.0f}, ClampCase{0.0f, 0.0f, 1.0f},
                                         ClampCase{-1.0f, 0.0f, 1.0f},
                                         ClampCase{1.5f, 1.5f, 0.5f}));

struct DragCase {
    const char* name;
    bool volumeSlider;
    float volume;
    float pace;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class SliderDrag : public GameScreen, public testing::WithParamInterface<DragCase> {};

// The knob is dragged a quarter of the way down its track.
TEST_P(SliderDrag, setsTheValueWhereTheKnobWasDragged) {
    const DragCase& c = GetParam();
    Start(cxGame::piString, 3, 1.2f);
    const gui::cxSlider& slider =
        c.volumeSlider ? *game->View().volumeslider : *game->View().speedslider;
    const int32_t centre = slider.GetX() + 10;
    Post(platform::EVENT_MOUSEMOVE, 0, centre, slider.GetY() + 5);
    Post(platform::EVENT_MOUSEDOWN, 1, centre, slider.GetY() + 5);
    Post(platform::EVENT_MOUSEMOVE, 0, centre, slider.GetY() + slider.GetHeight() / 4);
    Frame();

    EXPECT_FLOAT_EQ(game->View().volume, c.volume);
    EXPECT_FLOAT_EQ(game->View().channel->Volume(), c.volume);
    EXPECT_FLOAT_EQ(game->View().speedmulti, c.pace);
}

INSTANTIATE_TEST_SUITE_P(Sliders, SliderDrag,
                         testing::Values(DragCase{"volume", true, 0.75f, 1.2f},
                                         DragCase{"speed", false, 1.0f, 0.75f}),
                         [](const testing::TestParamInfo<DragCase>& test) {
                             return test.param.name;
                         });

// Were the knob placed again from the value it reported, a rounding error would move it, and the
// slider, finding it moved, would report again in every frame for as long as it is held.
TEST_F(GameScreen, aKnobHeldStillAfterADragReportsNothingMore) {
    Start(cxGame::piString, 3, 1.2f);
    const gui::cxSlider& slider = *game->View().volumeslider;
    const int32_t centre = slider.GetX() + 10;
    Post(platform::EVENT_MOUSEMOVE, 0, centre, slider.GetY());
    Post(platform::EVENT_MOUSEDOWN, 1, centre, slider.GetY());
    // One pixel of 160: a fraction that 1 - (1 - p) does not give back exactly.
    Post(platform::EVENT_MOUSEMOVE, 0, centre, slider.GetY() + 1);
    const size_t before = audio.volumeChanges.size();
    Frame();
    const size_t afterTheDrag = audio.volumeChanges.size();
    ASSERT_GT(afterTheDrag, before);
    for (int frame = 0; frame < 5; ++frame)
        Frame();

    EXPECT_EQ(audio.volumeChanges.size(), afterTheDrag);
    EXPECT_FLOAT_EQ(game->View().volume, 1.0f - 1.0f / 160.0f);
}

// The offset is never limited; at the integer limits the keypad wraps instead of overflowing,
// and the screen still draws.
TEST_F(GameScreen, anOffsetAtTheIntegerLimitsMovesAndDrawsWithoutOverflow) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    Start(cxGame::piString, 3, 1.2f, MIN);
    EXPECT_EQ(game->numpad->GetX(), MIN);
    // 0.2f puts the slider a hair right of 360, so the negative sum truncates up.
    EXPECT_EQ(game->View().volumeslider->GetX(), 360 - 1073741824 + 1);
    Frame();

    game->SetX(MAX);
    EXPECT_EQ(game->numpad->GetX(), MAX);
    EXPECT_EQ(game->View().volumeslider->GetX(), 360 + 1073741823);
    Post(platform::EVENT_KEYDOWN, platform::KEY_RIGHT);
    Frame();
    EXPECT_EQ(game->x, MIN);
    EXPECT_EQ(game->numpad->GetX(), MIN);
}

TEST_F(GameScreen, aClickOnAKeyIsSpokenAndJudgedLikeATypedOne) {
    Start(cxGame::piString, 1);
    RunPreview();
    Spoken();
    const gui::cxButton& key3 = *game->numpad->Buttons()[3];
    const int32_t x = key3.GetX() + 10;
    const int32_t y = key3.GetY() + 10;
    Post(platform::EVENT_MOUSEMOVE, 0, x, y);
    Post(platform::EVENT_MOUSEDOWN, 1, x, y);
    Post(platform::EVENT_MOUSEUP, 1, x, y);

    EXPECT_EQ(Spoken(), std::vector<int32_t>{3});
    EXPECT_EQ(game->_lastindex, 2);
}

// The screen owns its keypad and sliders, the keypad its keys; each holds its owner only as a
// callback context, weakly. So nothing is left once the screen is let go of, not even in the
// registry, and nothing needs to be detached by hand.
TEST_F(GameScreen, lettingGoOfTheScreenFreesItAndEveryGadgetItMade) {
    Start(cxGame::piString, 3);
    Type("3");
    Frame();
    std::vector<std::weak_ptr<platform::Object>> made = {
        game, game->numpad, game->View().volumeslider, game->View().speedslider};
    for (const auto& key : game->numpad->Buttons())
        made.push_back(key);
    game.reset();
    for (const auto& gadget : made)
        EXPECT_TRUE(gadget.expired());
    Drawn().clear();
    gui::cxGadget::RenderAll();
    EXPECT_TRUE(Drawn().empty()) << "a gadget is still registered";
}

} // namespace
} // namespace cadexa
