/*
 * Plays typed characters into TMemoryGame through a subclass that logs its hooks, then compares
 * the log and the final fields. Init sets the sequence and the target length, and each NextChar
 * leads to one hook: NextIndex for a match within the level, NextLevel for the match that
 * completes it, Fail for a mismatch.
 */
#include "cadexa/memorygame.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace cadexa {
namespace {

// Writes down every hook call with the fields as the hook saw them: "L0/4" is NextLevel with
// _index 0 and _lastindex 4, "F0/3" is Fail, "+" is NextIndex.
class RecordingGame : public TMemoryGame {
  public:
    std::string calls;

    // Neither this nor Fail calls the base version, so the reset index and raised target in the
    // log are set outside these two hooks.
    int32_t NextLevel() override { return Record('L'); }
    int32_t Fail() override { return Record('F'); }
    int32_t NextIndex() override {
        calls += "+";
        // The base version still has to run, as its result is handed back to the caller.
        return TMemoryGame::NextIndex();
    }

  private:
    int32_t Record(char hook) {
        // std::to_string makes the right operand a string, so the char is joined to it and not
        // added as a number.
        calls += hook + std::to_string(_index) + "/" + std::to_string(_lastindex) + " ";
        return 0;
    }
};

struct PlayCase {
    const char* name;
    const char16_t* sequence;
    int32_t start;
    const char16_t* typed;
    const char* calls;
    int32_t index;
    int32_t lastindex;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoryGamePlay : public testing::TestWithParam<PlayCase> {};

TEST_P(MemoryGamePlay, CallsTheHooksWithTheFieldsAlreadyUpdated) {
    const PlayCase& c = GetParam();
    RecordingGame game;
    game.Init(c.sequence, c.start);
    // The loop stops at the terminator, so a typed code of zero can't be put in this table and has
    // its own test.
    for (const char16_t* t = c.typed; *t; ++t)
        EXPECT_EQ(game.NextChar(*t), 0);
    EXPECT_EQ(game.calls, c.calls);
    EXPECT_EQ(game._index, c.index);
    EXPECT_EQ(game._lastindex, c.lastindex);
}

// With "3.14" and target 3, typing "3.1" logs "++L0/4 ": the third match calls NextLevel in place
// of NextIndex. A target of zero or less is never reached, so play runs to the end of the sequence
// and the next character fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryGamePlay,
    testing::Values(
        PlayCase{"CompletingALevelRaisesTheTarget", u"3.14", 3, u"3.1", "++L0/4 ", 0, 4},
        PlayCase{"TheNextLevelStartsFromTheFirstCharacter", u"3.14", 3, u"3.13.14",
                 "++L0/4 +++L0/5 ", 0, 5},
        PlayCase{"AWrongCharacterReplaysTheLevel", u"3.14", 3, u"37", "+F0/3 ", 0, 3},
        PlayCase{"AWrongFirstCharacterFails", u"3.14", 3, u"7", "F0/3 ", 0, 3},
        PlayCase{"AWrongCharacterAfterSeveralResetsTheIndex", u"3.14159", 6, u"3.1419",
                 "+++++F0/6 ", 0, 6},
        PlayCase{"TheRepeatAfterAFailStartsAtTheBeginning", u"3.14", 3, u"3.73.1", "++F0/3 ++L0/4 ",
                 0, 4},
        PlayCase{"ATargetOfOneCompletesAtTheFirstCharacter", u"3.14", 1, u"3", "L0/2 ", 0, 2},
        PlayCase{"ADigitNeverMatchesThePoint", u"3.14", 3, u"31", "+F0/3 ", 0, 3},
        PlayCase{"LetterCaseCounts", u"ab", 2, u"A", "F0/2 ", 0, 2},
        PlayCase{"ATargetOfZeroWalksToTheEndOfTheSequence", u"3.1", 0, u"3.1", "+++", 3, 0},
        PlayCase{"ATargetOfZeroFailsBeyondTheEnd", u"3.1", 0, u"3.13", "+++F0/0 ", 0, 0},
        PlayCase{"ANegativeTargetFailsBeyondTheEnd", u"3.1", -5, u"3.1.", "+++F0/-5 ", 0, -5},
        PlayCase{"AnEmptySequenceFailsEveryCharacter", u"", 1, u"3", "F0/1 ", 0, 1},
        PlayCase{"PastTheLastLevelTheEndOfTheSequenceFails", u"3.1", 3, u"3.13.13",
                 "++L0/4 +++F0/4 ", 0, 4}),
    [](const testing::TestParamInfo<PlayCase>& test) { return std::string(test.param.name); });

TEST(MemoryGame, ComparesTheWholeCharacterCodeNotItsLowSixteenBits) {
    RecordingGame game;
    game.Init(u"3", 1);
    // The code is 0x10033, whose low sixteen bits are 0x33, the code of '3'.
    game.NextChar(0x10000 + u'3');
    EXPECT_EQ(game.calls, "F0/1 ");
}

TEST(MemoryGame, ACharacterCodeZeroPastTheEndIsWrongNotTheTerminator) {
    RecordingGame game;
    game.Init(u"3", 0);
    game.NextChar(u'3');
    // The index is 1 here, just past the only character; this call fails and resets it, so the
    // next zero is compared with '3'.
    game.NextChar(0);
    game.NextChar(0);
    EXPECT_EQ(game.calls, "+F0/0 F0/0 ");
    EXPECT_EQ(game._index, 0);
}

} // namespace
} // namespace cadexa
