/*
 * Plays the game screen's previews on a settable clock, checks which keys are pressed and when,
 * then types answers and checks how they are judged. The parameterised cases pin the timing of the
 * first preview, while the later tests follow the loop of preview, answer, pause and next preview.
 * Spoken keys collect until Spoken() takes them, so several tests call it once just to drop the
 * old ones before the step they examine. Digits have their own value as key number, and the point
 * is 10.
 */
#include "game_screen_fixture.h"

#include <cmath>
#include <limits>

namespace cadexa {
namespace {

// The ratio is about 1.2. In the cases below the first wait is 150 ms times the pace: 180 ms here,
// 450 ms at a pace of 3.
constexpr float DEFAULT_PACE = 40 / 33.333332f;
constexpr int32_t POINT = 10;

using Keys = std::vector<int32_t>;

// When each key was pressed, counted from the first frame; wrap-safe.
std::vector<int32_t> Offsets(const std::vector<Press>& presses, int32_t start) {
    // Subtracting as unsigned keeps the count right across a wrap: a start of 2147483547 and a
    // press 181 ms later, which reads as -2147483568, still give 181. Signed subtraction would
    // overflow there.
    std::vector<int32_t> offsets;
    for (const Press& press : presses)
        offsets.push_back(
            static_cast<int32_t>(static_cast<uint32_t>(press.time) - static_cast<uint32_t>(start)));
    return offsets;
}

struct PreviewCase {
    const char* name;
    platform::Text sequence;
    int32_t start;
    float pace;
    int32_t clockAtStart;
    Keys keys;
    std::vector<int32_t> offsets; // ms after the first frame
    bool handsOver;               // the player's turn begins in the frame of the last key
    int32_t level;                // what the level line shows afterwards
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstPreview : public GameScreen, public testing::WithParamInterface<PreviewCase> {};

TEST_P(FirstPreview, pressesItsKeysOnTheClockAndHandsOverAfterTheLast) {
    const PreviewCase& c = GetParam();
    Clock().Set(c.clockAtStart);
    Start(c.sequence, c.start, c.pace);

    const std::vector<Press> presses = RunPreview(3000);

    EXPECT_EQ(KeysOf(presses), c.keys);
    EXPECT_EQ(Offsets(presses, c.clockAtStart), c.offsets);
    EXPECT_EQ(!game->View().preview.Running(), c.handsOver);
    // A negative target hands over without pressing a key, and back() on an empty list is
    // undefined.
    if (c.handsOver && !presses.empty()) {
        EXPECT_EQ(Now(), presses.back().time);
    }
    EXPECT_EQ(game->View().preview.Furthest(), c.level);
}

// Starting the clock 100 ms below this puts the wrap between the keys at 0 and 181 ms.
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

// A key comes on the first millisecond past its wait, and the waits grow by 200 / target ms from
// key to key. For a target of 4 at pace 0 they are 0, 50 and 100 ms, so the keys fall at 0, 1, 1 +
// 51 = 52 and 52 + 101 = 153.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPreview,
    testing::Values(
        // Waits of 180 ms, then 180 + 200 / 3.
        PreviewCase{"pi_at_the_default_pace",
                    cxGame::piString,
                    3,
                    DEFAULT_PACE,
                    1000,
                    Keys{3, POINT, 1},
                    {0, 181, 428},
                    true,
                    2},
        PreviewCase{"a_clock_that_wraps_between_two_keys",
                    cxGame::piString,
                    3,
                    DEFAULT_PACE,
                    MAX - 100,
                    Keys{3, POINT, 1},
                    {0, 181, 428},
                    true,
                    2},
        PreviewCase{"a_clock_below_zero_at_the_first_frame",
                    cxGame::piString,
                    3,
                    DEFAULT_PACE,
                    -50,
                    Keys{3, POINT, 1},
                    {0, 181, 428},
                    true,
                    2},
        // The first wait is 0 ms, so the next key comes in the very next frame.
        PreviewCase{"the_fastest_pace",
                    cxGame::piString,
                    4,
                    0.0f,
                    1000,
                    Keys{3, POINT, 1, 4},
                    {0, 1, 52, 153},
                    true,
                    3},
        PreviewCase{
            "the_slowest_pace", cxGame::piString, 2, 3.0f, 1000, Keys{3, POINT}, {0, 451}, true, 1},
        PreviewCase{
            "a_target_of_one", cxGame::piString, 1, DEFAULT_PACE, 1000, Keys{3}, {0}, true, 0},
        PreviewCase{"a_letter_previewed_as_key_0",
                    u"12a",
                    3,
                    DEFAULT_PACE,
                    1000,
                    Keys{1, 2, 0},
                    {0, 181, 428},
                    true,
                    2},
        PreviewCase{
            "a_target_of_zero", cxGame::piString, 0, DEFAULT_PACE, 1000, Keys{3}, {0}, true, 0},
        PreviewCase{
            "a_negative_target", cxGame::piString, -2, DEFAULT_PACE, 1000, Keys{}, {}, true, 0},
        // The preview stops pressing at the end of the sequence but never hands over.
        PreviewCase{
            "a_target_beyond_the_sequence", u"31", 5, 0.0f, 1000, Keys{3, 1}, {0, 1}, false, 1}),
    [](const testing::TestParamInfo<PreviewCase>& test) { return test.param.name; });

class Preview : public GameScreen {
  protected:
    // Starts pi at the default pace and plays the first preview through.
    void StartPiAndWatchThePreview(int32_t start = 3) {
        Start(cxGame::piString, start, DEFAULT_PACE);
        RunPreview();
        Spoken();
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_FALSE(game->View().preview.Running());
    }
};

TEST_F(Preview, typingTheTargetCompletesTheLevelAndALongerPreviewFollowsThePause) {
    StartPiAndWatchThePreview();
    Clock().Advance(50);
    const int32_t typedAt = Now();
    Type("3.1");

    EXPECT_EQ(Spoken(), (Keys{3, POINT, 1}));
    // The last right key raises the target from 3 to 4 at once, before the pause is over. The
    // pause lasts 400 ms and the first key comes on the millisecond after it, hence 401 below,
    // counted from the typing.
    EXPECT_EQ(game->_lastindex, 4);
    EXPECT_EQ(game->View().fails, 0);
    const std::vector<Press> next = RunPreview();
    EXPECT_EQ(KeysOf(next), (Keys{3, POINT, 1, 4}));
    EXPECT_EQ(Offsets(next, typedAt).front(), 401);
    EXPECT_EQ(game->View().preview.Furthest(), 3);
}

TEST_F(Preview, aWrongKeyCountsAFailAndReplaysTheSamePreviewAfterThePause) {
    StartPiAndWatchThePreview();
    Type("3");
    EXPECT_EQ(game->View().fails, 0);
    const int32_t typedAt = Now();
    // The 7 stands where the point belongs. The target stays at 3, and the replay begins again
    // with the first key, not with the one that was missed.
    Type("7");

    EXPECT_EQ(game->View().fails, 1);
    EXPECT_EQ(game->_lastindex, 3);
    EXPECT_EQ(Spoken(), (Keys{3, 7}));
    const std::vector<Press> replay = RunPreview();
    EXPECT_EQ(KeysOf(replay), (Keys{3, POINT, 1}));
    EXPECT_EQ(Offsets(replay, typedAt).front(), 401);
}

TEST_F(Preview, pressesDuringAPreviewOrItsPauseAreSpokenAndChangeNothingElse) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    Frame();
    Spoken();
    // This is the right first key, so if it were judged during the preview, _index would move on
    // from 0.
    Type("3");
    EXPECT_EQ(Spoken(), Keys{3});
    EXPECT_EQ(game->_index, 0);
    EXPECT_EQ(KeysOf(RunPreview()), (Keys{POINT, 1}));

    Type("9"); // a fail, and with it the pause before the replay
    ASSERT_EQ(game->View().fails, 1);
    Spoken();
    // Halfway through the 400 ms pause. The 3 would be a right answer and the 0 a wrong one, so
    // judging them would show in _index or in the fails.
    Clock().Advance(200);
    Frame();
    Type("3");
    Type("0");
    EXPECT_EQ(Spoken(), (Keys{3, 0}));
    EXPECT_EQ(game->View().fails, 1);
    EXPECT_EQ(game->_index, 0);
    EXPECT_EQ(KeysOf(RunPreview()), (Keys{3, POINT, 1}));
}

TEST_F(Preview, aTargetOfOneIsCompletedByTheFirstCorrectPress) {
    StartPiAndWatchThePreview(1);
    Type("3");
    EXPECT_EQ(game->_lastindex, 2);
    EXPECT_EQ(Spoken(), Keys{3});
    EXPECT_EQ(KeysOf(RunPreview()), (Keys{3, POINT}));
}

TEST_F(Preview, aCharacterThatNoKeyProducesAlwaysFails) {
    Start(u"12a", 3, DEFAULT_PACE);
    RunPreview();
    Type("12");
    EXPECT_EQ(game->View().fails, 0);
    // The preview shows the 'a' as key 0, but pressing that key does not answer it.
    Type("0");
    EXPECT_EQ(game->View().fails, 1);
}

TEST_F(Preview, afterTheLastCharacterTheWholeSequenceIsShownOnceAndPressesAreOnlySpoken) {
    Start(u"31", 2, DEFAULT_PACE);
    RunPreview();
    Type("31");
    // Completing the sequence still raises the target, to 3, which is one more than its two
    // characters. The next preview therefore presses 3 and 1 and keeps running, the player's turn
    // does not come, and the 3 typed below is not judged.
    EXPECT_EQ(game->_lastindex, 3);
    Spoken();

    EXPECT_EQ(KeysOf(RunPreview(3000)), (Keys{3, 1}));
    EXPECT_TRUE(game->View().preview.Running());
    Type("3");
    EXPECT_EQ(Spoken(), Keys{3});
    EXPECT_EQ(game->View().fails, 0);
    EXPECT_EQ(game->_index, 0);
    EXPECT_EQ(game->View().preview.Furthest(), 1);
}

// Without a target no level completes; typing on past the end of the sequence counts as wrong
// and starts the one-key preview again instead of reading beyond the sequence.
TEST_F(Preview, aTargetOfZeroNeverReadsBeyondTheSequence) {
    Start(u"31", 0, DEFAULT_PACE);
    RunPreview();
    Type("31");
    EXPECT_EQ(game->View().fails, 0);
    // The 3 and the 1 have used up the sequence, so this key has no character to match.
    Type("3");
    EXPECT_EQ(game->View().fails, 1);
    EXPECT_EQ(game->View().preview.Target(), 0);
    Spoken();
    EXPECT_EQ(KeysOf(RunPreview()), Keys{3});
}

// A machine that sleeps in the middle of a preview wakes to a clock that has run on by any
// amount; the waiting key must come on the first frame after, never half a wrap later.
class PreviewAfterASleep : public GameScreen, public testing::WithParamInterface<int64_t> {};

TEST_P(PreviewAfterASleep, pressesTheNextKeyOnTheFirstFrame) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    Frame();
    ASSERT_EQ(Spoken(), Keys{3});
    // The sum is made in 64 bits and then cut to 32, as a wrapping clock would show it. A gap of
    // 2^32 - 200 ms thus sets the clock to 200 ms before where it was.
    Clock().Set(static_cast<int32_t>(static_cast<uint32_t>(Now() + GetParam())));
    Frame();
    EXPECT_EQ(Spoken(), Keys{POINT});
}

// A gap of 2^31 - 1 ms is the longest that a signed 32-bit difference can hold. At 2^31 + 5 the
// difference turns negative, so a wait judged by its sign alone would seem not to be over.
INSTANTIATE_TEST_SUITE_P(Gaps, PreviewAfterASleep,
                         testing::Values(int64_t{1} << 30, (int64_t{1} << 31) - 1,
                                         (int64_t{1} << 31) + 5, int64_t{3} << 30,
                                         (int64_t{1} << 32) - 200));

TEST_F(Preview, eachPressedKeyFlashesForItsOwn300Ms) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    const int32_t first = Now();
    Frame();
    EXPECT_EQ(game->numpad->Buttons()[3]->flashtime.At(), first + 300);
    RunPreview();
    // Each flash is counted from its own press: the point, pressed at 181, ends at 481, and the 1,
    // pressed at 428, ends at 728.
    EXPECT_EQ(game->numpad->Buttons()[POINT]->flashtime.At(), first + 181 + 300);
    EXPECT_EQ(game->numpad->Buttons()[1]->flashtime.At(), first + 428 + 300);
}

} // namespace
} // namespace cadexa
