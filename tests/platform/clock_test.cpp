/*
 * Checks arithmetic on 32-bit millisecond readings, which wrap from the largest value to the
 * smallest, and the global clock they come from. A manual clock is installed to step across the
 * wrap, then removed again to reach the system clock.
 */
#include "platform/clock.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace platform {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

struct ReachedCase {
    int32_t now;
    int32_t deadline;
    bool reached;
};

// The rule is now - deadline, wrapped to 32 bits and read as signed, being above 0. For MIN + 5
// against MAX - 5 that is 11, so it is later, though a plain comparison says the opposite.
TEST(TimeReached, isStrictlyLaterByTheSignedDifferenceAcrossTheWrap) {
    const ReachedCase cases[] = {
        {100, 100, false}, // equal is not yet later
        {101, 100, true},          {99, 100, false},         {MIN, MAX, true}, // one past the wrap
        {MAX, MIN, false},         {MIN + 5, MAX - 5, true}, // deadline just before the wrap
        {MAX - 5, MIN + 5, false}, {-1, 0, false},           {0, -1, true},
    };
    for (const ReachedCase& c : cases)
        EXPECT_EQ(TimeReached(c.now, c.deadline), c.reached) << c.now << " vs " << c.deadline;
}

TEST(TimeAdd, wrapsAtThirtyTwoBits) {
    EXPECT_EQ(TimeAdd(MAX, 1), MIN);
    EXPECT_EQ(TimeAdd(MIN, -1), MAX);
    EXPECT_EQ(TimeAdd(1000, 300), 1300);
    // 101 steps lead from MAX - 100 to MIN, and 299 remain.
    EXPECT_EQ(TimeAdd(MAX - 100, 400), MIN + 299);
}

TEST(Clock, readsTheInstalledClockAndFallsBackToTheSystemClock) {
    ManualClock manual(MAX);
    SetClock(&manual);
    EXPECT_EQ(Millisecs(), MAX);
    manual.Advance(1);
    EXPECT_EQ(Millisecs(), MIN);
    // The manual clock is local to this test, so it must be uninstalled before it goes out of
    // scope.
    SetClock(nullptr);
    const int32_t first = Millisecs();
    const int32_t second = Millisecs();
    EXPECT_FALSE(TimeReached(first, second)); // the system clock never runs backwards
}

} // namespace
} // namespace platform
