/*
 * Checks what a slider draws, how its value is clamped and read back, and how a drag turns pointer
 * moves into action events. The knob position runs from 0 at the left or top end to 1 at the
 * other, while a vertical slider reports 1 minus that, so its bottom end reads 0. The drag tests
 * look at the value and the actions after cxGadget::UpdateAll, which stands for one frame, and
 * TakeActions empties the log between checks.
 */
#include "gui/slider.h"
#include "support/gadget_input.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace gui {
namespace {

using platform::PrimitiveKind;

class Slider : public testing_support::GadgetScreen {
  protected:
    // The returned pointer is what keeps the slider alive, so a test has to hold it while it sends
    // events.
    std::shared_ptr<cxSlider> Make(int32_t x, int32_t y, int32_t w, int32_t h, int32_t orient) {
        auto slider = cxGadget::New<cxSlider>()->CreateSlider(x, y, w, h, orient);
        Watch(*slider);
        return slider;
    }

    // The data of every gadget action delivered so far, then forgets them.
    std::vector<float> TakeActions() {
        std::vector<float> data;
        for (const auto& event : log->Actions())
            data.push_back(event->data);
        // Clears the whole log, including events that are not actions, so the next call starts
        // from nothing.
        log->events.clear();
        return data;
    }
};

// position is counted from the left or the top. line holds two end points, x1, y1, x2, y2, as a
// drawn line has its far end in width and height; knob holds a corner and a size.
struct RenderCase {
    const char* name;
    int32_t x, y, w, h, orient;
    float position;
    float line[4];
    float knob[4];
};

class SliderLook : public Slider, public testing::WithParamInterface<RenderCase> {};

TEST_P(SliderLook, DrawsTheTrackThenAKnobDiscAcrossIt) {
    const RenderCase& c = GetParam();
    auto slider = Make(c.x, c.y, c.w, c.h, c.orient);
    slider->SetSliderPercentage(c.position);
    // Stands for an alpha left over from earlier drawing. The track must still come out at 1, so
    // Render has to set it itself.
    platform::SetAlpha(0.3f);
    slider->Render();

    const auto& drawn = screen.backend.primitives;
    ASSERT_EQ(drawn.size(), 2u);
    const auto& track = drawn[0];
    EXPECT_EQ(track.kind, PrimitiveKind::Line);
    EXPECT_EQ((std::vector<float>{track.x, track.y, track.width, track.height}),
              (std::vector<float>(c.line, c.line + 4)));
    EXPECT_EQ(track.state.lineWidth, 4.0f);
    EXPECT_EQ(track.state.red, 0);
    EXPECT_EQ(track.state.alpha, 1.0f);

    const auto& knob = drawn[1];
    EXPECT_EQ(knob.kind, PrimitiveKind::Oval);
    EXPECT_EQ((std::vector<float>{knob.x, knob.y, knob.width, knob.height}),
              (std::vector<float>(c.knob, c.knob + 4)));
    EXPECT_EQ(knob.state.red, 128);
    EXPECT_EQ(knob.state.green, 128);
    EXPECT_EQ(knob.state.blue, 128);
    EXPECT_FLOAT_EQ(knob.state.alpha, 0.8f);
    EXPECT_EQ(knob.state.blend, platform::BlendMode::Mask) << "the slider sets no blend mode";
}

// The knob is a disc as wide as the slider is thick. In the second case 10 + 0.33 * 50 = 26.5 is
// cut to 26 and the centre line is 20 + 31 / 2 = 35 in whole numbers, but the disc is offset by
// the exact half, 15.5. In the third, 200 + 0.25 * 100 = 225, and less half of 20 the top is 215.
INSTANTIATE_TEST_SUITE_P(Orientations, SliderLook,
                         testing::Values(RenderCase{"NewSliderIsHorizontalWithTheKnobAtTheLeftEnd",
                                                    0,
                                                    0,
                                                    50,
                                                    50,
                                                    cxSlider::HORIZONTAL,
                                                    0.0f,
                                                    {0, 25, 50, 25},
                                                    {-25, 0, 50, 50}},
                                         RenderCase{"HorizontalKnobCentreIsTruncated",
                                                    10,
                                                    20,
                                                    50,
                                                    31,
                                                    cxSlider::HORIZONTAL,
                                                    0.33f,
                                                    {10, 35, 60, 35},
                                                    {26 - 15.5f, 35 - 15.5f, 31, 31}},
                                         RenderCase{"VerticalKnobIsMeasuredFromTheTop",
                                                    100,
                                                    200,
                                                    20,
                                                    100,
                                                    cxSlider::VERTICAL,
                                                    0.25f,
                                                    {110, 200, 110, 300},
                                                    {100, 215, 20, 20}},
                                         RenderCase{"VerticalKnobAtTheBottomEnd",
                                                    100,
                                                    200,
                                                    21,
                                                    100,
                                                    cxSlider::VERTICAL,
                                                    1.0f,
                                                    {110, 200, 110, 300},
                                                    {110 - 10.5f, 300 - 10.5f, 21, 21}}),
                         [](const auto& test) { return test.param.name; });

TEST_F(Slider, PercentageIsClampedAndReadBackInvertedOnlyWhenVertical) {
    struct Case {
        float set, horizontal, vertical;
    };
    const Case cases[] = {{0.3f, 0.3f, 0.7f},    {1.5f, 1.0f, 0.0f}, {-0.2f, 0.0f, 1.0f},
                          {1.0f, 1.0f, 0.0f},    {0.0f, 0.0f, 1.0f}, {NAN, 0.0f, 1.0f},
                          {INFINITY, 1.0f, 0.0f}};
    auto slider = cxGadget::New<cxSlider>();
    for (const Case& c : cases) {
        // Set once and read both ways: the stored position does not change with the orientation,
        // only the reading does, so 0.3 gives 0.3 and then 0.7. NAN, which is neither below nor
        // above any bound, has to end up as 0.
        slider->SetSliderPercentage(c.set);
        slider->SetOrient(cxSlider::HORIZONTAL);
        EXPECT_FLOAT_EQ(slider->GetSliderPercentage(), c.horizontal) << c.set;
        slider->SetOrient(cxSlider::VERTICAL);
        EXPECT_FLOAT_EQ(slider->GetSliderPercentage(), c.vertical) << c.set;
    }
}

TEST_F(Slider, OnlyOneMeansVertical) {
    auto slider = cxGadget::New<cxSlider>();
    EXPECT_EQ(slider->GetOrient(), cxSlider::HORIZONTAL);
    // 5 comes right after 1, so it must switch the slider back to horizontal and not just be
    // ignored.
    for (int32_t orient : {1, 5, 0, -1}) {
        slider->SetOrient(orient);
        EXPECT_EQ(slider->GetOrient(), orient == 1 ? cxSlider::VERTICAL : cxSlider::HORIZONTAL);
    }
}

TEST_F(Slider, CreateSliderPlacesSizesOrientsAndReturnsTheSameSlider) {
    auto slider = cxGadget::New<cxSlider>();
    EXPECT_EQ(slider->CreateSlider(5, 6, -7, 8, cxSlider::VERTICAL), slider);
    EXPECT_EQ(slider->GetX(), 5);
    EXPECT_EQ(slider->GetY(), 6);
    EXPECT_EQ(slider->GetWidth(), 0);
    EXPECT_EQ(slider->GetHeight(), 8);
    EXPECT_EQ(slider->GetOrient(), cxSlider::VERTICAL);
}

// A vertical slider 100 high at y = 200, its knob parked near the bottom.
TEST_F(Slider, DraggingFollowsThePointerWithOneActionPerFrameAndClampsPastTheEnds) {
    auto slider = Make(100, 200, 20, 100, cxSlider::VERTICAL);
    // Reads back as 0.1, so the first drag to 0.75 is a real change.
    slider->SetSliderPercentage(0.9f);

    cxGadget::UpdateAll();
    EXPECT_TRUE(TakeActions().empty()) << "no drag before a press";

    // (225 - 200) / 100 = 0.25 from the top, reported as 0.75.
    Press(110, 225);
    cxGadget::UpdateAll();
    const auto actions = log->Actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->data, 0.75f);
    EXPECT_EQ(actions[0]->origin, slider);
    EXPECT_EQ(actions[0]->source, slider);
    EXPECT_EQ(actions[0]->extra, nullptr);
    EXPECT_EQ(actions[0]->x, 110);
    EXPECT_EQ(actions[0]->y, 225);
    log->events.clear();
    screen.backend.primitives.clear();
    slider->Render();
    EXPECT_EQ(screen.backend.primitives.at(1).y, 215.0f) << "knob centred on y = 225";

    cxGadget::UpdateAll();
    EXPECT_TRUE(TakeActions().empty()) << "a resting pointer raises nothing";

    // Only the last place before the update counts: (275 - 200) / 100 = 0.75 from the top gives
    // 0.25, and y = 240, which would have given 0.6, leaves no action.
    MoveTo(110, 240);
    MoveTo(110, 275);
    cxGadget::UpdateAll();
    EXPECT_EQ(TakeActions(), (std::vector<float>{0.25f})) << "one action for the whole frame";

    MoveTo(110, 150);
    cxGadget::UpdateAll();
    EXPECT_EQ(TakeActions(), (std::vector<float>{1.0f})) << "clamped past the top";
    // Clamped to the same end as before, and an unchanged position raises no action.
    MoveTo(110, 100);
    cxGadget::UpdateAll();
    EXPECT_TRUE(TakeActions().empty()) << "still beyond the end";

    // The drag goes by y alone: x = 400 is far outside, but (250 - 200) / 100 is 0.5.
    MoveTo(400, 250);
    cxGadget::UpdateAll();
    EXPECT_EQ(TakeActions(), (std::vector<float>{0.5f})) << "sideways out of the rectangle";

    Release(400, 250);
    MoveTo(110, 290);
    cxGadget::UpdateAll();
    EXPECT_TRUE(TakeActions().empty()) << "the drag ends at a mouse-up anywhere";
    EXPECT_FLOAT_EQ(slider->GetSliderPercentage(), 0.5f);
}

TEST_F(Slider, HorizontalDragReportsThePositionFromTheLeft) {
    auto slider = Make(40, 10, 200, 20, cxSlider::HORIZONTAL);
    // (90 - 40) / 200 = 0.25. The later moves to 500 and 0 lie past the ends at 240 and 40 and are
    // clamped to 1 and 0.
    Press(90, 20);
    cxGadget::UpdateAll();
    MoveTo(500, 20);
    cxGadget::UpdateAll();
    MoveTo(0, 20);
    cxGadget::UpdateAll();
    EXPECT_EQ(TakeActions(), (std::vector<float>{0.25f, 1.0f, 0.0f}));
}

TEST_F(Slider, PressThatStartsOutsideDoesNotDragWhenThePointerMovesOver) {
    auto slider = Make(100, 200, 20, 100, cxSlider::VERTICAL);
    Press(300, 300);
    MoveTo(110, 250);
    cxGadget::UpdateAll();
    EXPECT_TRUE(TakeActions().empty());
    // A new slider has its knob at position 0, which reads as 1 when vertical, so the knob has not
    // moved.
    EXPECT_FLOAT_EQ(slider->GetSliderPercentage(), 1.0f);
}

// A vertical slider 20 x 100 at (100, 200): with a margin of 12 a press up to 12 beside it on any
// side takes the knob, which then follows the pointer as from inside; one further does not.
TEST_F(Slider, GrabMarginWidensWhereAPressTakesTheKnob) {
    struct Case {
        int32_t margin, x, y;
        bool takes;
        float position; // after the press, when it takes
    };
    // The rectangle spans 100 to 120 across and 200 to 300 down, so 88 and 132, 188 and 312 are
    // the last places within the margin. Presses above or below the rectangle clamp to the ends, 1
    // and 0. With margins of 0 and -5 a press one unit outside is not taken.
    for (const Case& c : {Case{12, 88, 250, true, 0.5f}, Case{12, 132, 250, true, 0.5f},
                          Case{12, 110, 188, true, 1.0f}, Case{12, 110, 312, true, 0.0f},
                          Case{12, 87, 250, false, 0.0f}, Case{12, 133, 250, false, 0.0f},
                          Case{12, 110, 187, false, 0.0f}, Case{12, 110, 313, false, 0.0f},
                          Case{0, 99, 250, false, 0.0f}, Case{-5, 99, 250, false, 0.0f}}) {
        auto slider = Make(100, 200, 20, 100, cxSlider::VERTICAL);
        slider->SetGrabMargin(c.margin);
        slider->SetSliderPercentage(0.9f);
        // About 0.1, unlike any position a taken press leads to, so a wrongly taken press shows.
        const float before = slider->GetSliderPercentage();
        Press(c.x, c.y);
        cxGadget::UpdateAll();
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_FLOAT_EQ(slider->GetSliderPercentage(), c.takes ? c.position : before) << where;
        Release(c.x, c.y);
        cxGadget::UpdateAll();
        TakeActions();
    }
}

// A slider without length would divide by zero; its knob stays put and nothing is raised.
TEST_F(Slider, SliderOfLengthZeroKeepsItsKnobWhenDragged) {
    struct Case {
        int32_t w, h, orient;
    };
    for (const Case& c : {Case{0, 20, cxSlider::HORIZONTAL}, Case{20, 0, cxSlider::VERTICAL}}) {
        auto slider = Make(100, 100, c.w, c.h, c.orient);
        slider->SetSliderPercentage(0.4f);
        const float before = slider->GetSliderPercentage();
        // A rectangle of width or height 0 still covers its own edge, so this press hits the
        // slider and the drag is really tried.
        Press(100, 100);
        cxGadget::UpdateAll();
        MoveTo(150, 150);
        cxGadget::UpdateAll();
        Release(150, 150);
        EXPECT_EQ(slider->GetMouseDown(), 0);
        EXPECT_TRUE(TakeActions().empty()) << c.orient;
        // Compared exactly, because the position must not have been worked out anew.
        EXPECT_EQ(slider->GetSliderPercentage(), before) << c.orient;
    }
}

} // namespace
} // namespace gui
