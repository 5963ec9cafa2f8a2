/*
 * Checks the rectangle part of a gadget by itself: which points count as inside, how sizes are
 * limited and when the pointer flag follows a change. The flag is looked at after each step, since
 * mouse moves bring it up to date and moving or resizing the gadget does not.
 */
#include "gui/rectgadget.h"
#include "support/gadget_input.h"

#include <gtest/gtest.h>
#include <limits>

namespace gui {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct HitCase {
    int32_t x, y, w, h; // the rectangle
    int32_t px, py;     // the point
    int32_t inside;
};

class RectGadgetHitTest : public testing_support::GadgetScreen,
                          public testing::WithParamInterface<HitCase> {};

TEST_P(RectGadgetHitTest, CountsBothEdgesAsInside) {
    const HitCase& c = GetParam();
    auto gadget = cxGadget::New<cxRectGadget>();
    gadget->SetPosition(c.x, c.y);
    gadget->SetSize(c.w, c.h);
    EXPECT_EQ(gadget->TestPosition(c.px, c.py), c.inside);
}

// With position -10 and size 50 the far edge is 40, still inside. kMax - 10 plus kMax would wrap
// to -12 in 32 bits and put kMax outside; kMin + kMax is -1, so -1 is inside and 0 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectGadgetHitTest,
    testing::Values(
        HitCase{0, 0, 50, 50, 50, 50, 1}, HitCase{0, 0, 50, 50, 0, 0, 1},
        HitCase{0, 0, 50, 50, 51, 0, 0}, HitCase{0, 0, 50, 50, -1, 0, 0},
        HitCase{0, 0, 50, 50, 0, 51, 0}, HitCase{0, 0, 50, 50, 0, -1, 0},
        HitCase{-10, -10, 50, 50, -10, -10, 1}, HitCase{-10, -10, 50, 50, 40, 40, 1},
        HitCase{-10, -10, 50, 50, 41, 40, 0},
        // width 0 still answers for the single column at x
        HitCase{7, 0, 0, 10, 7, 5, 1}, HitCase{7, 0, 0, 10, 8, 5, 0}, HitCase{7, 0, 0, 10, 6, 5, 0},
        // far edges beyond the 32-bit range must not wrap round to negative
        HitCase{kMax - 10, kMax - 10, kMax, kMax, kMax, kMax, 1},
        HitCase{kMax - 10, 0, kMax, 50, kMax - 11, 0, 0}, HitCase{kMin, kMin, 0, 0, kMin, kMin, 1},
        HitCase{kMin, kMin, kMax, kMax, -1, -1, 1}, HitCase{kMin, kMin, kMax, kMax, 0, 0, 0}));

class RectGadgetSize : public testing_support::GadgetScreen {};

TEST_F(RectGadgetSize, NegativeSizesBecomeZeroAndFreshGadgetsAre50By50) {
    auto gadget = cxGadget::New<cxRectGadget>();
    EXPECT_EQ(gadget->GetX(), 0);
    EXPECT_EQ(gadget->GetY(), 0);
    EXPECT_EQ(gadget->GetWidth(), 50);
    EXPECT_EQ(gadget->GetHeight(), 50);
    gadget->SetSize(-5, 10);
    EXPECT_EQ(gadget->GetWidth(), 0);
    EXPECT_EQ(gadget->GetHeight(), 10);
    // kMin has no positive counterpart in 32 bits, so a limit that relied on negating the size
    // would fail here.
    gadget->SetSize(3, kMin);
    EXPECT_EQ(gadget->GetWidth(), 3);
    EXPECT_EQ(gadget->GetHeight(), 0);
}

class RectGadgetMoves : public testing_support::GadgetScreen {};

TEST_F(RectGadgetMoves, MovingUnderARestingPointerChangesNothingUntilItMoves) {
    auto gadget = cxGadget::New<cxRectGadget>();
    MoveTo(200, 200);
    gadget->SetPosition(180, 180);
    EXPECT_EQ(gadget->GetMouseIn(), 0);
    // The same place again: it takes a move event, not a new position, to make the gadget compare.
    MoveTo(200, 200);
    EXPECT_EQ(gadget->GetMouseIn(), 1);
    // Leaves just the point (180, 180) covered, yet the flag stays until the next move.
    gadget->SetSize(0, 0);
    EXPECT_EQ(gadget->GetMouseIn(), 1);
    MoveTo(200, 200);
    EXPECT_EQ(gadget->GetMouseIn(), 0);
}

} // namespace
} // namespace gui
