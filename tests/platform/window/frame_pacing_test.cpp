/*
 * Drives FramePacer with a simulated millisecond clock, so no test really waits. Start sets the
 * time and the rate, then NextSleep is asked once a frame with the current time and tells how long
 * to sleep until that frame's target. The tests fix how fractions of a millisecond carry over, how
 * a late frame restarts the schedule and how the pacer copes with a clock that wraps.
 */
#include "platform/window/frame_pacing.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::FramePacer;

// Runs frames that each take `work` ms before the flip and sleep as told; returns the sleeps.
std::vector<int32_t> RunFrames(int32_t start, int frames, int32_t work, int rate = 60) {
    FramePacer pacer;
    pacer.Start(start, rate);
    // Kept unsigned because the clock wraps in some tests, and signed overflow would be undefined.
    uint32_t now = static_cast<uint32_t>(start);
    std::vector<int32_t> sleeps;
    for (int i = 0; i < frames; ++i) {
        now += static_cast<uint32_t>(work);
        int32_t sleep = pacer.NextSleep(static_cast<int32_t>(now));
        sleeps.push_back(sleep);
        now += static_cast<uint32_t>(sleep);
    }
    return sleeps;
}

int32_t Total(const std::vector<int32_t>& sleeps, int32_t work) {
    int32_t total = 0;
    for (int32_t s : sleeps)
        total += s + work;
    return total;
}

TEST(FramePacer, SixtyOnTimeFramesTakeExactlyOneSecond) {
    // 1000 / 60 is 16 with remainder 40. Sixty frames of 16 ms make only 960, so 40 of them must
    // last 17. With 15 ms of work even the shortest frame still leaves 1 ms to sleep, so none is
    // late.
    for (int32_t work : {0, 3, 15}) {
        EXPECT_EQ(Total(RunFrames(0, 60, work), work), 1000) << "work " << work;
        EXPECT_EQ(Total(RunFrames(0, 600, work), work), 10000) << "work " << work;
    }
}

TEST(FramePacer, FramesFollowTheSeventeenSeventeenSixteenPattern) {
    std::vector<int32_t> sleeps = RunFrames(5000, 6, 0);
    // The remainder adds up in sixtieths: 40 gives 16, 80 gives 17 and leaves 20, 60 gives 17 and
    // leaves 0, and the pattern starts over.
    EXPECT_EQ(sleeps, (std::vector<int32_t>{16, 17, 17, 16, 17, 17}));
}

TEST(FramePacer, ALateFrameResetsTheScheduleInsteadOfCatchingUp) {
    FramePacer pacer;
    pacer.Start(1000, 60);
    EXPECT_EQ(pacer.NextSleep(1000), 16); // target 1016
    EXPECT_EQ(pacer.NextSleep(1100), 0);  // target 1033 is past: the schedule restarts at 1100
    EXPECT_EQ(pacer.NextSleep(1100), 17); // 1100 + 16 + the carried remainder
    // The frame before used up the carried remainder, so this one is back to 16.
    EXPECT_EQ(pacer.NextSleep(1117), 16);
}

TEST(FramePacer, AFrameEndingExactlyOnTheTargetDoesNotSleep) {
    FramePacer pacer;
    pacer.Start(0, 60);
    EXPECT_EQ(pacer.NextSleep(16), 0);
    EXPECT_EQ(pacer.NextSleep(16), 17); // 16 + 16 + the carried remainder
}

TEST(FramePacer, AClockThatWrapsMidRunKeepsThePace) {
    struct Case {
        // The first start runs past INT32_MAX after 21 ms, the second passes through zero, and the
        // third begins just after the wrap.
        int32_t start;
    } cases[] = {{INT32_MAX - 20}, {-40}, {INT32_MIN + 5}};
    for (const Case& c : cases) {
        std::vector<int32_t> sleeps = RunFrames(c.start, 60, 2);
        EXPECT_EQ(Total(sleeps, 2), 1000) << "start " << c.start;
        // Frames of 16 or 17 ms less the 2 ms of work.
        for (int32_t s : sleeps)
            EXPECT_TRUE(s == 14 || s == 15) << "start " << c.start;
    }
}

// After a pause of any length (a stopped process, a machine asleep) the schedule starts again
// from the present: the flip never sleeps for more than a frame.
TEST(FramePacer, AFrameLongAfterTheLastOneNeverSleepsLongerThanAFrame) {
    // From 2^31 ms on, a signed 32-bit difference changes sign and a missed target seems to lie
    // ahead. The longest pause wraps the clock to -4, which is 37 ms before the target of 33 and
    // so more than a frame away.
    const int64_t HALF = int64_t{1} << 31;
    for (const int64_t pause :
         {int64_t{1000}, HALF - 1, HALF + 1, HALF + 100, 3 * HALF / 2, 2 * HALF - 20}) {
        FramePacer pacer;
        pacer.Start(0, 60);
        ASSERT_EQ(pacer.NextSleep(0), 16);
        const int32_t woke = static_cast<int32_t>(static_cast<uint32_t>(16 + pause));
        const int32_t sleep = pacer.NextSleep(woke);
        EXPECT_EQ(sleep, 0) << "after a pause of " << pause << " ms";
        const int32_t next = pacer.NextSleep(woke);
        EXPECT_TRUE(next == 16 || next == 17) << next << " after a pause of " << pause << " ms";
    }
}

TEST(FramePacer, OtherRatesCarryTheirOwnRemainder) {
    struct Case {
        int rate;
        int frames;
        int32_t total;
    } cases[] = {{50, 50, 1000}, {75, 75, 1000}, {144, 144, 1000}, {30, 90, 3000}};
    // At 144 frames a second each frame has 6 ms and a remainder of 136: 144 times 6 is 864, and
    // the carried remainders add the other 136.
    for (const Case& c : cases)
        EXPECT_EQ(Total(RunFrames(0, c.frames, 1, c.rate), 1), c.total) << "rate " << c.rate;
}

TEST(FramePacer, ARateOfZeroOrLessNeverSleeps) {
    for (int rate : {0, -60}) {
        FramePacer pacer;
        pacer.Start(0, rate);
        EXPECT_EQ(pacer.NextSleep(0), 0);
        EXPECT_EQ(pacer.NextSleep(1), 0);
    }
}

} // namespace
