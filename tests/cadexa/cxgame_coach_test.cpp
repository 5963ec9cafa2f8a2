// What the coach adds to the game screen, each on its own setting: the expected key framed and
// named at a miss, a stretch of the sequence practised from its Nth character, and a preview of
// only the target's last keys. Driven through the real hook chain on the settable clock.
#include "cadexa/records_file.h"
#include "cadexa/review_stretch.h"
#include "game_screen_fixture.h"
#include "temp_folder.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

using Keys = std::vector<int32_t>;

class CoachedScreen : public GameScreen {
  protected:
    // Hands over the coach before Init, so the settings are already in place when the sequence and
    // the first level's length arrive.
    void StartCoached(const platform::Text& sequence, int32_t start, const CoachSettings& coach) {
        game = std::make_shared<cxGame>();
        game->SetCoach(coach);
        game->Init(sequence, start);
        game->SetVolume(1.0f);
        game->SetSpeedMulti(1.2f);
        game->SetX(5);
    }

    // The text must equal a whole run, so "Best: 3" would not be found inside a longer line.
    bool Shows(const platform::Text& text) {
        return std::any_of(Drawn().begin(), Drawn().end(), [&](const auto& drawn) {
            return drawn.kind == platform::PrimitiveKind::TextRun && drawn.text == text;
        });
    }

    // The frame's rectangles in the miss's dark blue that lie inside the key.
    size_t FrameBarsOn(int32_t key) {
        const gui::cxButton& button = *game->numpad->Buttons()[static_cast<size_t>(key)];
        return static_cast<size_t>(
            std::count_if(Drawn().begin(), Drawn().end(), [&](const auto& d) {
                // A bar counts only if it lies wholly within the button's bounds; one that stuck
                // out by a pixel would be missed here and fail the count of four.
                return d.kind == platform::PrimitiveKind::Rect && d.state.red == 20 &&
                       d.state.green == 40 && d.state.blue == 160 &&
                       d.x >= static_cast<float>(button.GetX()) &&
                       d.y >= static_cast<float>(button.GetY()) &&
                       d.x + d.width <= static_cast<float>(button.GetX() + button.GetWidth()) &&
                       d.y + d.height <= static_cast<float>(button.GetY() + button.GetHeight());
            }));
    }
};

struct MissCase {
    const char* name;
    CoachSettings coach;
    std::string typed;    // after the first preview; its last character is the wrong one
    const char16_t* line; // the panel's line, or nullptr for none
    int32_t key;          // the key framed
};

void PrintTo(const MissCase& c, std::ostream* out) {
    *out << c.name;
}

class ShownMiss : public CoachedScreen, public testing::WithParamInterface<MissCase> {};

// Follows one miss through its life: frame and line at once, the line alone during the replay, and
// nothing once the next answer begins.
TEST_P(ShownMiss, framesTheExpectedKeyForASecondAndNamesItUntilTheNextAnswer) {
    const MissCase& c = GetParam();
    StartCoached(cxGame::piString, 4, c.coach);
    RunPreview();
    Type(c.typed);
    Frame();
    if (!c.line) {
        EXPECT_FALSE(game->ShownMiss());
        // Every key is looked at, the point included, since with the setting off no key at all may
        // be framed.
        for (int32_t key = 0; key <= cxNumpad::POINT_KEY; ++key)
            EXPECT_EQ(FrameBarsOn(key), 0u) << key;
        return;
    }
    EXPECT_TRUE(Shows(c.line));
    // Four rectangles, one for each side of the key.
    EXPECT_EQ(FrameBarsOn(c.key), 4u);

    Clock().Advance(1001);
    Frame();
    EXPECT_EQ(FrameBarsOn(c.key), 0u) << "framed for about a second only";
    EXPECT_TRUE(Shows(c.line)) << "named during the replay";

    RunPreview();
    Frame();
    EXPECT_TRUE(Shows(c.line)) << "named until the answer begins";
    // Types the correct first character, so the line goes because an answer has begun and not
    // because another miss replaced it.
    Type(platform::ToBytes(game->_memstring.substr(0, 1)));
    Frame();
    EXPECT_FALSE(Shows(c.line));
}

// The panel's miss line is said with the fails, for a screen reader.
TEST_F(CoachedScreen, aShownMissIsSaidWithTheFails) {
    StartCoached(cxGame::piString, 3, {.showMiss = true});
    std::vector<std::string> said;
    game->SetAnnouncer(
        [&said](const platform::Text& words) { said.push_back(platform::ToBytes(words)); });
    RunPreview();
    // Drops what was said during the preview, leaving only the words that the miss causes.
    said.clear();
    Type("37");
    Frame();
    // The first full stop is the missed character itself; the second ends the sentence before the
    // fails.
    EXPECT_EQ(said, (std::vector<std::string>{"Missed 2: .. Fails: 1"}));
}

// Positions count from the start of the whole sequence: with From 5 the second typed character is
// wrong, and 5 + 2 - 1 = 6. The sequence begins 3.1415, so the sixth character is 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownMiss,
    testing::Values(
        MissCase{"off", {}, "3.2", nullptr, 0},
        MissCase{"thirdCharacter", {true, 1, 0, 0}, "3.2", u"Missed 3: 1", 1},
        MissCase{"thePoint", {true, 1, 0, 0}, "37", u"Missed 2: .", cxNumpad::POINT_KEY},
        MissCase{"countedInTheWholeSequence", {true, 5, 0, 0}, "13", u"Missed 6: 5", 5}),
    [](const testing::TestParamInfo<MissCase>& tested) { return tested.param.name; });

// start is the number of characters in the first level, and the point appears among the previewed
// keys as 10.
struct StretchCase {
    const char* name;
    CoachSettings coach;
    int32_t start;
    Keys previewed;
    std::string answer; // completes the level
};

void PrintTo(const StretchCase& c, std::ostream* out) {
    *out << c.name;
}

class PractisedStretch : public CoachedScreen, public testing::WithParamInterface<StretchCase> {};

TEST_P(PractisedStretch, previewsItsKeysAndTakesTheAnswerFromTheStretchsStart) {
    const StretchCase& c = GetParam();
    StartCoached(cxGame::piString, c.start, c.coach);
    EXPECT_EQ(KeysOf(RunPreview()), c.previewed);
    Type(c.answer);
    EXPECT_EQ(game->_lastindex, c.start + 1) << "the level is complete";
    Spoken(); // the answer's own keys
    // The next level is one character longer, and a tail shortens only its preview: for tailOfTwo
    // min(2, 6) = 2, for tailLongerThanTarget min(9, 4) = 4. Without a tail the full length is
    // previewed.
    EXPECT_EQ(KeysOf(RunPreview()).size(),
              static_cast<size_t>(c.coach.previewTail > 0
                                      ? std::min(c.coach.previewTail, c.start + 1)
                                      : c.start + 1));
}

// From 400 leaves just two characters, enough for the first level and the longer one after it.
// With From 3 and a tail of 1 the target is still 141, so the whole of it must be typed though
// only its last key is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, PractisedStretch,
    testing::Values(StretchCase{"wholeSequence", {}, 3, {3, 10, 1}, "3.1"},
                    StretchCase{"fromTheThird", {false, 3, 0, 0}, 3, {1, 4, 1}, "141"},
                    StretchCase{"fromTheLastButOne", {false, 400, 0, 0}, 1, {0}, "0"},
                    StretchCase{"tailOfTwo", {false, 1, 2, 0}, 5, {4, 1}, "3.141"},
                    StretchCase{"tailLongerThanTarget", {false, 1, 9, 0}, 3, {3, 10, 1}, "3.1"},
                    StretchCase{"tailFromTheThird", {false, 3, 1, 0}, 3, {1}, "141"}),
    [](const testing::TestParamInfo<StretchCase>& tested) { return tested.param.name; });

class RecordedScreen : public CoachedScreen {
  protected:
    // folder must be declared before path, because members are initialised in that order and path
    // is made from it.
    testing_support::TempFolder folder;
    std::string path = folder.PathOf("records.ini");

    // The text run's top, or NaN when the frame does not draw it.
    float TopOf(const platform::Text& text) {
        for (const auto& drawn : Drawn())
            if (drawn.kind == platform::PrimitiveKind::TextRun && drawn.text == text)
                return drawn.y;
        // Any comparison with NaN is false, so an order check also fails when one of its texts was
        // not drawn.
        return std::nanf("");
    }

    // Loads the file afresh, so the tests see what was written to disk and not what the keeper
    // holds in memory.
    SequenceRecord InFile() {
        RecordsFile file(path);
        file.Load();
        return file.RecordFor(cxGame::piString);
    }
};

TEST_F(RecordedScreen, showsTheBestLevelUnderTheCountersAndKeepsEveryAnswer) {
    StartCoached(cxGame::piString, 3, {.from = 3});
    game->KeepRecords(std::make_shared<RecordKeeper>(path, cxGame::piString, Now()));
    Frame();
    // y grows downwards, so a greater top means lower on the screen: Level, then Fails, then Best.
    EXPECT_GT(TopOf(u"Best: 0"), TopOf(u"Fails: 0"));
    EXPECT_GT(TopOf(u"Fails: 0"), TopOf(u"Level: 0"));

    RunPreview();
    Type("141");
    Frame();
    EXPECT_TRUE(Shows(u"Best: 3"));
    // Finish comes before the file is read, and the game is still running here, so the record
    // can't have come from closing it.
    game->Records()->Finish();
    EXPECT_EQ(InFile().best, 3u) << "written when the level ended";

    RunPreview();
    Type("15"); // the fourth character of the whole sequence is 4
    Clock().Advance(90000);
    EndGame(*game);
    const SequenceRecord record = InFile();
    EXPECT_EQ(record.best, 3u);
    EXPECT_EQ(record.levels, 1u);
    EXPECT_EQ(record.fails, 1u);
    // Entry 3 is the fourth character of the whole sequence, though it was only the second of the
    // practised stretch.
    EXPECT_EQ(record.misses, (std::vector<uint32_t>{0, 0, 0, 1}));
    // The 90 seconds come from the clock's jump; the upper bound leaves room for the previews and
    // answers around it.
    EXPECT_GE(record.secondsPlayed, 90u);
    EXPECT_LT(record.secondsPlayed, 100u);
}

TEST_F(RecordedScreen, aMissedLineStandsUnderTheBest) {
    StartCoached(cxGame::piString, 3, {.showMiss = true});
    game->KeepRecords(std::make_shared<RecordKeeper>(path, cxGame::piString, Now()));
    RunPreview();
    Type("37");
    Frame();
    EXPECT_GT(TopOf(u"Missed 2: ."), TopOf(u"Best: 0"));
}

TEST_F(RecordedScreen, withoutRecordsNoBestIsShown) {
    StartCoached(cxGame::piString, 3, {});
    game->SetRecord(nullptr);
    Frame();
    // Shows that the counters were drawn, so the missing Best isn't just an empty frame. The loop
    // then looks for the prefix, which catches any level number.
    EXPECT_TRUE(Shows(u"Fails: 0"));
    for (const auto& drawn : Drawn())
        EXPECT_FALSE(drawn.text.starts_with(u"Best")) << platform::ToBytes(drawn.text);
}

} // namespace
} // namespace cadexa
