// The game screen with a listener: digit words heard on the player's turn press their keys as
// typed keys do (flashed and judged), silently; words heard during the preview, or ending before
// its last sound has died away, press nothing. Driven on the settable clock, with a listener
// that hears what the test says.
#include "cadexa/spoken_keys.h"
#include "game_screen_fixture.h"
#include "platform/listen/testing/queued_listener.h"

#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

class ListeningScreen : public GameScreen {
  protected:
    cxGame& StartListening(const platform::Text& sequence, int32_t start) {
        Start(sequence, start);
        auto owned = std::make_unique<platform::QueuedListener>();
        listener = owned.get();
        game->SetListener(std::move(owned));
        return *game;
    }

    // Each word heard as just ended, then a frame.
    void Say(const std::vector<std::string>& words) {
        for (const std::string& word : words)
            listener->Hear(word, Now());
        Frame();
    }

    int32_t Fails() { return game->View().fails; }

    platform::QueuedListener* listener = nullptr; // owned by the game
};

struct SaidCase {
    const char* name;
    const char16_t* sequence;
    std::vector<std::string> said; // on the player's turn, after a preview of the sequence
    int32_t fails;
    int32_t nextLevel; // the level's length afterwards
};

void PrintTo(const SaidCase& c, std::ostream* out) {
    *out << c.name;
}

class SaidAnswer : public ListeningScreen, public testing::WithParamInterface<SaidCase> {};

TEST_P(SaidAnswer, isJudgedAsTypedKeysAreAndIsNotSpoken) {
    const SaidCase& c = GetParam();
    StartListening(c.sequence, 3);
    RunPreview();
    Clock().Advance(2000);
    Spoken();

    Say(c.said);

    EXPECT_EQ(Fails(), c.fails);
    EXPECT_EQ(game->_lastindex, c.nextLevel);
    EXPECT_EQ(Spoken(), std::vector<int32_t>{}) << "the answer is not spoken while listening";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaidAnswer,
    testing::Values(SaidCase{"right", u"3.14", {"three", "point", "one"}, 0, 4},
                    SaidCase{"wrongDigit", u"3.14", {"three", "point", "two"}, 1, 3},
                    SaidCase{"wrongPoint", u"3.14", {"three", "one"}, 1, 3},
                    SaidCase{"ohIsZero", u"0.04", {"oh", "point", "zero"}, 0, 4},
                    SaidCase{"zeroIsZero", u"0.04", {"zero", "point", "oh"}, 0, 4},
                    SaidCase{
                        "otherWordsPressNothing", u"3.14", {"three", "um", "point", "one"}, 0, 4},
                    SaidCase{"halfAnAnswer", u"3.14", {"three", "point"}, 0, 3}),
    [](const testing::TestParamInfo<SaidCase>& tested) { return tested.param.name; });

TEST_F(ListeningScreen, aHeardKeyFlashes) {
    StartListening(u"3.14", 3);
    RunPreview();
    Clock().Advance(2000);
    Say({"three"});
    EXPECT_TRUE(game->numpad->Buttons()[3]->flashtime.Pending(Now()));
    EXPECT_FALSE(game->numpad->Buttons()[1]->flashtime.Pending(Now()));
}

TEST_F(ListeningScreen, thePreviewStillSpeaks) {
    StartListening(u"3.14", 3);
    EXPECT_EQ(KeysOf(RunPreview()), (std::vector<int32_t>{3, cxNumpad::POINT_KEY, 1}));
}

TEST_F(ListeningScreen, wordsHeardDuringThePreviewPressNothing) {
    StartListening(u"3.14", 3);
    Frame();
    Say({"seven", "seven"});
    RunPreview();
    Clock().Advance(2000);
    Frame();
    EXPECT_EQ(Fails(), 0);
    EXPECT_EQ(game->_index, 0);
}

struct EchoCase {
    const char* name;
    int32_t afterSound; // when the word ends, in ms after the preview's last sound ends
    int32_t fails;      // the word is the last previewed key, a wrong first answer
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << c.name;
}

class EchoOfThePreview : public ListeningScreen, public testing::WithParamInterface<EchoCase> {};

TEST_P(EchoOfThePreview, isNotAnAnswer) {
    StartListening(u"3.14", 3);
    const std::vector<Press> presses = RunPreview();
    ASSERT_FALSE(presses.empty());
    ASSERT_FALSE(audio.played.empty());
    const auto soundMs =
        static_cast<int32_t>(audio.played.back().sound->Frames() * 1000 / platform::AUDIO_RATE);
    ASSERT_GT(soundMs, 0) << "the digit sounds load from the assets";
    const int32_t soundEnd = presses.back().time + soundMs;
    Clock().Advance(soundEnd + GetParam().afterSound + 500 - Now());
    listener->Hear("one", soundEnd + GetParam().afterSound);
    Frame();
    EXPECT_EQ(Fails(), GetParam().fails);
}

INSTANTIATE_TEST_SUITE_P(Cases, EchoOfThePreview,
                         testing::Values(EchoCase{"duringTheSound", -300, 0},
                                         EchoCase{"asItDiesAway", 100, 0},
                                         EchoCase{"wellAfter", 400, 1}),
                         [](const testing::TestParamInfo<EchoCase>& tested) {
                             return tested.param.name;
                         });

TEST(KeyWords, nameEveryKeyOnceAndZeroTwice) {
    std::vector<int32_t> named(cxNumpad::POINT_KEY + 1, 0);
    for (const KeyWord& keyWord : KEY_WORDS) {
        ASSERT_EQ(KeyOfWord(keyWord.word), keyWord.key) << keyWord.word;
        ++named[static_cast<size_t>(keyWord.key)];
    }
    EXPECT_EQ(named, (std::vector<int32_t>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    for (const char* other : {"", "ten", "Zero", "zero ", "dot", "o"})
        EXPECT_FALSE(KeyOfWord(other)) << other;
}

} // namespace
} // namespace cadexa
