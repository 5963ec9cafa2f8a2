#include "cadexa/screen_words.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cadexa {
namespace {

// What the screen shows in one frame, and the words said at its end.
struct Shown {
    int32_t level;
    int32_t fails;
    bool previewRunning;
    const char* said;
};

struct WordsCase {
    const char* name;
    std::vector<Shown> frames;
};

class ScreenWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ScreenWords, sayWhatChangedOnceTheLevelLineHoldsStill) {
    TScreenWords words;
    for (size_t i = 0; i < GetParam().frames.size(); ++i) {
        const Shown& frame = GetParam().frames[i];
        EXPECT_EQ(platform::ToBytes(words.Update(frame.level, frame.fails, frame.previewRunning)),
                  frame.said)
            << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, ScreenWords,
    testing::Values(
        // The level line moves key by key during the first preview: said once, at its end.
        WordsCase{"FirstPreview",
                  {{0, 0, true, ""},
                   {1, 0, true, ""},
                   {2, 0, false, "Level: 2. Your turn"},
                   {2, 0, false, ""}}},
        WordsCase{"AFailThenItsReplay",
                  {{2, 0, false, "Level: 2. Your turn"},
                   {2, 1, true, "Fails: 1"},
                   {2, 1, true, ""},
                   {2, 1, false, "Your turn"}}},
        WordsCase{"ALevelCompleted",
                  {{2, 0, false, "Level: 2. Your turn"},
                   {2, 0, true, ""},
                   {3, 0, true, ""},
                   {3, 0, false, "Level: 3. Your turn"}}},
        // A start of 0 or less has no preview: the player's turn is there from the first frame.
        WordsCase{"NoPreviewAtAll",
                  {{0, 0, false, "Level: 0. Your turn"}, {0, 1, false, "Fails: 1"}}},
        // Past the sequence's end the preview never ends: nothing more is said of the level.
        WordsCase{"TheEndOfTheSequence",
                  {{5, 0, false, "Level: 5. Your turn"}, {5, 0, true, ""}, {6, 0, true, ""}}}),
    [](const auto& test) { return test.param.name; });

TEST(ScreenWordsSaid, aLineHandedInIsSaidFirstWithTheFramesWordsAndOnlyOnce) {
    TScreenWords words;
    EXPECT_EQ(platform::ToBytes(words.Update(2, 0, false)), "Level: 2. Your turn");
    words.Say(u"Missed 3: 1");
    EXPECT_EQ(platform::ToBytes(words.Update(2, 1, true)), "Missed 3: 1. Fails: 1");
    EXPECT_EQ(platform::ToBytes(words.Update(2, 1, true)), "");
    words.Say(u"a");
    words.Say(u"b");
    EXPECT_EQ(platform::ToBytes(words.Update(2, 1, true)), "a. b");
}

} // namespace
} // namespace cadexa
