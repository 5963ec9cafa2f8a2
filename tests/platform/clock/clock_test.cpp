#include "platform/clock/clock.h"
#include "platform/clock/deadline.h"
#include "platform/clock/testing/manual_clock.h"
#include "platform/wrapping_int.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace platform {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

TEST(WrappingInt, wrapsAtThirtyTwoBitsInsteadOfOverflowing) {
    struct Case {
        int32_t a, b, sum, difference, product;
    } cases[] = {
        {1000, 300, 1300, 700, 300000},
        {MAX, 1, MIN, MAX - 1, MAX},
        {MIN, -1, MAX, MIN + 1, MIN}, // -MIN has no 32-bit value and wraps to MIN
        {MAX - 100, 400, MIN + 299, MAX - 500, -40400},
        {MIN, MAX, -1, 1, MIN},
        {0x8000000, 32, 0x8000020, 0x7ffffe0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrappingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(WrappingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(WrappingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

// The reading `ms` after `from`, wrapped as the clock wraps.
int32_t After(int32_t from, int64_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(from) + static_cast<uint32_t>(ms));
}

struct DeadlineCase {
    int32_t from;
    int32_t wait;
    int64_t look; // ms after `from`
    bool pending, passed;
};

// Each case looks once at a fresh deadline: the state a first look finds.
TEST(Deadline, isPendingBelowItsReadingAndPassedStrictlyAfterItAcrossTheWrap) {
    const int64_t WRAP = int64_t{1} << 32;
    const DeadlineCase cases[] = {
        {1000, 300, 0, true, false},
        {1000, 300, 299, true, false},
        {1000, 300, 300, false, false}, // at the reading: neither below nor after it
        {1000, 300, 301, false, true},
        {MAX - 100, 300, 150, true, false}, // set just before the wrap, looked at after it
        {MAX - 100, 300, 301, false, true},
        {-50, 300, 200, true, false},
        {1000, 300, WRAP / 2 + 10, false, true}, // half a wrap on: a signed difference says early
        {1000, 300, WRAP - 1, false, true},      // the clock has come round to just below `from`
        {1000, 0, 0, false, false},
        {1000, 0, 1, false, true},
        {1000, -5, 1, false, true}, // a negative wait counts as none at all
        {1000, MAX, WRAP / 2 - 2, true, false},
        {1000, MAX, WRAP / 2, false, true},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "set at " << c.from << " for " << c.wait
                                        << ", looked at " << c.look << " ms later");
        Deadline pending(c.from, c.wait);
        EXPECT_EQ(pending.Pending(After(c.from, c.look)), c.pending);
        Deadline passed(c.from, c.wait);
        EXPECT_EQ(passed.Passed(After(c.from, c.look)), c.passed);
    }
}

TEST(Deadline, noneIsItsOwnStateThatNothingWaitsFor) {
    Deadline none;
    EXPECT_FALSE(none.IsSet());
    EXPECT_EQ(none.At(), std::nullopt);
    for (const int32_t now : {0, 1, -1, MAX, MIN}) {
        EXPECT_TRUE(none.Passed(now)) << now;
        EXPECT_FALSE(none.Pending(now)) << now;
    }
    // A deadline at reading 0 is a real one.
    Deadline atZero(-300, 300);
    EXPECT_TRUE(atZero.IsSet());
    EXPECT_EQ(atZero.At(), 0);
    EXPECT_TRUE(atZero.Pending(-1));
    EXPECT_EQ(Deadline(MAX - 99, 300).At(), MIN + 200);
}

TEST(Deadline, oncePassedStaysPassedHoweverOftenTheClockWraps) {
    Deadline deadline(1000, 300);
    ASSERT_TRUE(deadline.Pending(1100));
    ASSERT_TRUE(deadline.Passed(1301));
    EXPECT_FALSE(deadline.IsSet());
    for (int64_t later = 0; later < 3 * (int64_t{1} << 32); later += (int64_t{1} << 29) + 7) {
        const int32_t now = After(1000, later);
        EXPECT_TRUE(deadline.Passed(now)) << later;
        EXPECT_FALSE(deadline.Pending(now)) << later;
    }
}

TEST(Clock, readsTheInstalledClockAndFallsBackToTheSystemClock) {
    ManualClock manual(MAX);
    SetClock(&manual);
    EXPECT_EQ(Millisecs(), MAX);
    manual.Advance(1);
    EXPECT_EQ(Millisecs(), MIN);
    SetClock(nullptr);
    const int32_t first = Millisecs();
    const int32_t second = Millisecs();
    EXPECT_GE(WrappingSubtract(second, first), 0); // the system clock never runs backwards
}

} // namespace
} // namespace platform
