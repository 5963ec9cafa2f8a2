/*
 * Plays the preview timer against a simulated clock and checks which key comes due at which
 * millisecond. A timer is optionally shaped, then started with a target and a first deadline.
 * After that KeyDue is asked on each frame, and Pressed, called after a key, sets the wait for the
 * next one. The pacing and shaping tests share one frame loop, Play, while the restart and hold
 * tests drive the timer directly. Several cases start the clock just below its largest value, so
 * that the waits run across its wrap.
 */
#include "cadexa/preview_timer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace cadexa {
namespace {

// Digits are expected as their own number and the decimal point as this key.
constexpr int32_t POINT = cxNumpad::POINT_KEY;
// Starting at MAX - 100 wraps the clock 101 ms later, between the key at 0 and the one at 151.
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

struct Press {
    int32_t key;
    int32_t at; // ms after the preview was started

    // EXPECT_EQ compares whole lists of presses, which needs equality of their elements.
    bool operator==(const Press&) const = default;
};

// GoogleTest finds this by argument lookup and prints it when a comparison fails, in place of the
// raw bytes.
void PrintTo(const Press& p, std::ostream* out) {
    *out << "key " << p.key << " at " << p.at;
}

struct TimerCase {
    const char* name;
    const char16_t* sequence;
    int32_t keys;
    int32_t pause;     // before the first key; -1 for none
    float pace;        // the multiplier
    int32_t pressCost; // ms the clock runs on while a key is pressed
    int32_t startedAt; // clock reading at the start
    std::vector<Press> presses;
    bool running; // afterwards
    // Zero-based place of the furthest key pressed: three keys give 2. It is 0 as well when no key
    // was pressed.
    int32_t furthest;
};

void PrintTo(const TimerCase& c, std::ostream* out) {
    *out << c.name;
}

// The frame loop, with a frame every millisecond for two seconds.
std::vector<Press> Play(TPreviewTimer& timer, const TimerCase& c) {
    // A default deadline has already passed, so the first key comes at 0 ms. A pause of 400 brings
    // it at 401, since a deadline is past only on the reading after it.
    const platform::Deadline start =
        c.pause < 0 ? platform::Deadline() : platform::Deadline(c.startedAt, c.pause);
    timer.Start(c.keys, start);
    std::vector<Press> presses;
    for (int32_t ms = 0; ms < 2000; ++ms) {
        // The sum is made unsigned because a signed one would overflow in the wrapping cases. With
        // a start of MAX - 100 the reading at ms 101 is the smallest int32_t.
        const int32_t now =
            static_cast<int32_t>(static_cast<uint32_t>(c.startedAt) + static_cast<uint32_t>(ms));
        const std::optional<int32_t> key = timer.KeyDue(now, c.sequence);
        if (!key) continue;
        presses.push_back({*key, ms});
        // The clock moves on before Pressed is told the time, so the wait starts at the end of the
        // press. With a cost of 5 the first key is recorded at 0, Pressed gets 5, and after a wait
        // of 150 the next key comes at 156.
        ms += c.pressCost;
        timer.Pressed(
            static_cast<int32_t>(static_cast<uint32_t>(c.startedAt) + static_cast<uint32_t>(ms)),
            c.pace);
    }
    return presses;
}

class PreviewTiming : public testing::TestWithParam<TimerCase> {};

// Running tells a finished preview from a stalled one: it is false once the target's last key is
// pressed, but stays true when the sequence runs out first, as with five keys wanted from "31".
TEST_P(PreviewTiming, pressesEachKeyOnTheFirstReadingPastItsWait) {
    const TimerCase& c = GetParam();
    TPreviewTimer timer;
    EXPECT_EQ(Play(timer, c), c.presses);
    EXPECT_EQ(timer.Running(), c.running);
    EXPECT_EQ(timer.Furthest(), c.furthest);
}

// Waits after key i of n: trunc(200 * i / n + 150 * pace), and the key comes 1 ms after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTiming,
    testing::Values(
        TimerCase{"waits_grow_by_200_over_n_per_key",
                  u"3.14",
                  3,
                  -1,
                  1.0f,
                  0,
                  1000,
                  {{3, 0}, {POINT, 151}, {1, 151 + 217}},
                  false,
                  2},
        TimerCase{"a_pause_before_the_first_key",
                  u"3.14",
                  2,
                  400,
                  1.0f,
                  0,
                  1000,
                  {{3, 401}, {POINT, 401 + 151}},
                  false,
                  1},
        TimerCase{"the_fastest_pace_presses_the_second_key_a_frame_later",
                  u"3.14",
                  4,
                  -1,
                  0.0f,
                  0,
                  1000,
                  {{3, 0}, {POINT, 1}, {1, 1 + 51}, {4, 52 + 101}},
                  false,
                  3},
        TimerCase{"the_wait_counts_from_the_end_of_the_press",
                  u"3.14",
                  2,
                  -1,
                  1.0f,
                  5,
                  1000,
                  {{3, 0}, {POINT, 5 + 151}},
                  false,
                  1},
        TimerCase{"a_clock_that_wraps_between_two_keys",
                  u"3.14",
                  3,
                  -1,
                  1.0f,
                  0,
                  MAX - 100,
                  {{3, 0}, {POINT, 151}, {1, 151 + 217}},
                  false,
                  2},
        TimerCase{"a_character_no_key_types_is_key_0",
                  u"1a",
                  2,
                  -1,
                  0.0f,
                  0,
                  1000,
                  {{1, 0}, {0, 1}},
                  false,
                  1},
        TimerCase{
            "a_target_of_zero_presses_one_key", u"31", 0, -1, 1.0f, 0, 1000, {{3, 0}}, false, 0},
        TimerCase{"a_negative_target_is_the_players_turn_at_once",
                  u"31",
                  -1,
                  -1,
                  1.0f,
                  0,
                  1000,
                  {},
                  false,
                  0},
        TimerCase{"past_the_end_of_the_sequence_it_stops_but_never_hands_over",
                  u"31",
                  5,
                  -1,
                  0.0f,
                  0,
                  1000,
                  {{3, 0}, {1, 1}},
                  true,
                  1}),
    [](const testing::TestParamInfo<TimerCase>& test) { return test.param.name; });

// At pace 0 the three keys come at 0, 1 and 68 ms, the last after a wait of trunc(200 / 3) = 66,
// so 400 readings are enough to finish the preview.
TEST(PreviewTimer, aNewStartInTheMiddleBeginsAgainAtTheFirstKeyAndKeepsTheFurthest) {
    TPreviewTimer timer;
    timer.Start(3, platform::Deadline());
    for (int32_t now = 0; now < 400; ++now)
        if (timer.KeyDue(now, u"123")) timer.Pressed(now, 0.0f);
    ASSERT_EQ(timer.Furthest(), 2);

    // The deadline falls at 900: that reading still gives nothing, and 901 gives the sequence's
    // first key. The new target of two keys would reach only place 1, so a Furthest of 2 must come
    // from the earlier run.
    timer.Start(2, platform::Deadline(500, 400));
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(timer.KeyDue(900, u"123"), std::nullopt);
    EXPECT_EQ(timer.KeyDue(901, u"123"), 1);
    EXPECT_EQ(timer.Furthest(), 2);
}

// A tail of 0 shows the whole target and a group of 0 doubles no wait.
struct ShapeCase {
    const char* name;
    int32_t keys;
    int32_t tail;
    int32_t group;
    std::vector<Press> presses;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class ShapedPreview : public testing::TestWithParam<ShapeCase> {};

// Waits as in PreviewTiming, at pace 1 and a frame every millisecond: trunc(200 * i / n + 150)
// after key i of n, doubled where a group ends.
TEST_P(ShapedPreview, pressesOnlyTheTailAndPausesAgainWhereAGroupEnds) {
    const ShapeCase& c = GetParam();
    TPreviewTimer timer;
    // The shape is set before Play calls Start and has to outlast that call.
    timer.Shape(c.tail, c.group);
    // Play reads only the sequence, the keys and the timing fields; the expected values at the end
    // are fillers.
    const TimerCase play{c.name, u"3.1415", c.keys, -1, 1.0f, 0, 1000, {}, false, 0};
    EXPECT_EQ(Play(timer, play), c.presses);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.Furthest(), c.keys - 1) << "the level is the target's, whatever was shown";
}

// Under a tail, a key keeps its place in the whole target for both wait and grouping. With five
// keys, a tail of 3 and groups of 2, places 2 to 4 are shown: the wait after place 2 is 80 + 150 =
// 230, and after place 3, which ends a group, 2 * 270 = 540, giving 0, 231 and 772. Doubling comes
// before truncation: after place 1 of 3, twice 216.67 is 433, not 432, hence 301 + 434 = 735.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapedPreview,
    testing::Values(
        ShapeCase{"tail_of_two_shows_the_last_two_keys", 5, 2, 0, {{4, 0}, {1, 271}}},
        ShapeCase{
            "tail_as_long_as_the_target_shows_it_all", 3, 3, 0, {{3, 0}, {POINT, 151}, {1, 368}}},
        ShapeCase{
            "tail_longer_than_the_target_shows_it_all", 3, 5, 0, {{3, 0}, {POINT, 151}, {1, 368}}},
        ShapeCase{"group_of_two_doubles_every_second_wait",
                  4,
                  0,
                  2,
                  {{3, 0}, {POINT, 151}, {1, 552}, {4, 803}}},
        ShapeCase{"groups_count_from_the_sequence_start_under_a_tail",
                  5,
                  3,
                  2,
                  {{1, 0}, {4, 231}, {1, 772}}},
        ShapeCase{"group_of_one_doubles_every_wait", 3, 0, 1, {{3, 0}, {POINT, 301}, {1, 735}}}),
    [](const testing::TestParamInfo<ShapeCase>& test) { return test.param.name; });

struct HoldCase {
    int32_t startedAt;
    int32_t heldAt; // ms after the start, with the first key due 400 ms after it
    int32_t heldFor;
};

void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << "held at " << c.heldAt << " from " << c.startedAt;
}

class HeldPreview : public testing::TestWithParam<HoldCase> {};

// The wait left when held runs on after Resume: the key comes as late as it would have plus
// the time held, or at once when it was already due.
TEST_P(HeldPreview, goesOnWithTheWaitItHadLeft) {
    const HoldCase& c = GetParam();
    // Takes 64-bit milliseconds since the start and wraps them into a clock reading, so the test
    // can count on past the clock's wrap.
    auto at = [&](int64_t ms) {
        return static_cast<int32_t>(static_cast<uint32_t>(c.startedAt) + static_cast<uint32_t>(ms));
    };
    TPreviewTimer timer;
    timer.Start(3, platform::Deadline(c.startedAt, 400));
    timer.Hold(at(c.heldAt));
    timer.Resume(at(int64_t{c.heldAt} + c.heldFor));
    int64_t due = -1;
    // Readings begin at the moment of Resume, and the first one that yields a key ends the loop.
    // If no key comes within 20 seconds, due stays -1 and the comparison fails.
    for (int64_t ms = int64_t{c.heldAt} + c.heldFor; ms < 20000 && due < 0; ++ms)
        if (timer.KeyDue(at(ms), u"314")) due = ms;
    // Unheld, the key comes at 401. Held at 100 for 5000 it comes at 5401; held at 900 for 70 it
    // was already due, so it comes at 970, the first reading after Resume.
    EXPECT_EQ(due, std::max(c.heldAt, 401) + c.heldFor);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldPreview,
                         testing::Values(HoldCase{1000, 0, 5000}, HoldCase{1000, 100, 5000},
                                         HoldCase{1000, 400, 5000}, HoldCase{1000, 401, 5000},
                                         HoldCase{1000, 900, 70}, HoldCase{1000, 100, 0},
                                         // Across the clock's wrap.
                                         HoldCase{MAX - 200, 100, 5000}));

} // namespace
} // namespace cadexa
