// The picture of misses: its shades, how the strip fills the window, and what the game screen
// draws when M opens it, seen through the recording backend; and the game under it, which takes
// no answers and whose preview waits, on the settable clock, until the picture closes.
#include "game_screen_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

using platform::DrawnPrimitive;
using platform::PrimitiveKind;

Rgb ColourOf(const DrawnPrimitive& p) {
    return {p.state.red, p.state.green, p.state.blue};
}

// --- The shades ---------------------------------------------------------------------------

class ShadeScale : public testing::TestWithParam<uint32_t> {};

// Darker with every miss, so that the scale reads by lightness alone; the characters stay
// readable on every shade, and the ends of the scale stand well apart.
TEST_P(ShadeScale, darkensWithEveryMissAndKeepsTheCharacterReadable) {
    const uint32_t most = GetParam();
    const uint32_t last = std::min(most, 3000u);
    double before = 2.0;
    for (uint32_t misses = 0; misses <= last; ++misses) {
        const CellShade shade = ShadeOf(misses, most);
        const double luminance = Luminance(shade.fill);
        EXPECT_LE(luminance, before) << misses << " misses of " << most;
        EXPECT_GE(ContrastRatio(shade.fill, shade.ink), 4.5) << misses << " misses of " << most;
        before = luminance;
    }
    EXPECT_LT(Luminance(ShadeOf(1, most).fill), Luminance(ShadeOf(0, most).fill))
        << "one miss must show";
    EXPECT_GE(ContrastRatio(ShadeOf(0, most).fill, ShadeOf(most, most).fill), 4.5);
    if (most > 1) {
        EXPECT_LT(Luminance(ShadeOf(most, most).fill), Luminance(ShadeOf(1, most).fill));
    }
    EXPECT_EQ(ShadeOf(most + 5, most).fill, ShadeOf(most + 5, most + 5).fill)
        << "a count above the most is the darkest";
}

INSTANTIATE_TEST_SUITE_P(MostMissed, ShadeScale, testing::Values(1u, 2u, 7u, 100u, 100000u));

// --- The strip ---------------------------------------------------------------------------

struct StripCase {
    int64_t cells;
    int32_t width, height;
    StripLayout expected;
};

void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.cells << " cells in " << c.width << " x " << c.height;
}

class Strip : public testing::TestWithParam<StripCase> {};

TEST_P(Strip, takesTheLargestCellsThatHoldItOrShowsItsStart) {
    const StripCase& c = GetParam();
    const StripLayout strip = LayOutStrip(c.cells, c.width, c.height);
    EXPECT_EQ(strip.cell, c.expected.cell);
    EXPECT_EQ(strip.columns, c.expected.columns);
    EXPECT_EQ(strip.rows, c.expected.rows);
    EXPECT_EQ(strip.shown, c.expected.shown);
    EXPECT_LE(int64_t{strip.cell} * strip.columns, c.width);
    EXPECT_LE(int64_t{strip.cell} * strip.rows, c.height);
    EXPECT_LE(strip.shown, int64_t{strip.columns} * strip.rows);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Strip,
                         testing::Values(
                             // A short strip is capped at the largest cells, on one row.
                             StripCase{3, 480, 300, {48, 10, 1, 3}},
                             // 26 x 16 cells of 18 hold 401; cells of 19 give only 25 x 15.
                             StripCase{401, 480, 300, {18, 26, 16, 401}},
                             // The smallest cells hold 10,000: 160 a row.
                             StripCase{10000, 480, 300, {3, 160, 63, 10000}},
                             // More than the smallest cells hold: the first 160 x 100.
                             StripCase{20000, 480, 300, {3, 160, 100, 16000}},
                             StripCase{0, 480, 300, {0, 0, 0, 0}},
                             // No room for one cell.
                             StripCase{5, 2, 300, {0, 0, 0, 0}}));

struct TimeCase {
    uint64_t seconds;
    const char* text;
};

class PlayedTime : public testing::TestWithParam<TimeCase> {};

TEST_P(PlayedTime, isWrittenInItsLargestUnits) {
    EXPECT_EQ(PlayedTimeText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, PlayedTime,
                         testing::Values(TimeCase{0, "0 s"}, TimeCase{59, "59 s"},
                                         TimeCase{60, "1 min 00 s"}, TimeCase{200, "3 min 20 s"},
                                         TimeCase{3599, "59 min 59 s"},
                                         TimeCase{3600 + 5 * 60 + 9, "1 h 05 min"},
                                         TimeCase{100 * 3600, "100 h 00 min"}));

// --- The picture on the game screen ----------------------------------------------------------

class Picture : public GameScreen {
  protected:
    static constexpr int32_t M = cxGame::MISS_PICTURE_KEY;

    // The game with a record, the picture opened with its key, one frame drawn.
    void OpenOn(const platform::Text& sequence, const SequenceRecord* record) {
        Start(sequence, 3);
        game->SetRecord(record);
        Type(M);
        Frame();
    }

    // The last rectangle drawn over the point: what the player sees there.
    const DrawnPrimitive* RectAt(float x, float y) {
        const DrawnPrimitive* found = nullptr;
        for (const DrawnPrimitive& p : Drawn())
            if (p.kind == PrimitiveKind::Rect && p.x <= x && x < p.x + p.width && p.y <= y &&
                y < p.y + p.height)
                found = &p;
        return found;
    }

    struct Cell {
        float x, y, side;
    };
    Cell CellOf(size_t position) {
        const TMissPicture& picture = game->MissPicture();
        const auto columns = static_cast<size_t>(picture.Strip().columns);
        const auto side = static_cast<float>(picture.Strip().cell);
        return {picture.StripLeft() + static_cast<float>(position % columns) * side,
                picture.StripTop() + static_cast<float>(position / columns) * side, side};
    }

    // The shade the player sees in the middle of the position's cell.
    std::optional<Rgb> FillAt(size_t position) {
        const Cell cell = CellOf(position);
        const DrawnPrimitive* rect = RectAt(cell.x + cell.side / 2, cell.y + cell.side / 2 - 1);
        if (!rect) return std::nullopt;
        return ColourOf(*rect);
    }

    // The character written in the position's cell.
    const DrawnPrimitive* CharacterAt(size_t position) {
        const Cell cell = CellOf(position);
        for (const DrawnPrimitive& p : Drawn())
            if (p.kind == PrimitiveKind::TextRun && p.text.size() == 1 && p.x >= cell.x &&
                p.x < cell.x + cell.side && p.y >= cell.y && p.y < cell.y + cell.side)
                return &p;
        return nullptr;
    }

    size_t Count(PrimitiveKind kind) {
        return static_cast<size_t>(std::count_if(Drawn().begin(), Drawn().end(),
                                                 [&](const auto& p) { return p.kind == kind; }));
    }

    bool Shows(const platform::Text& text) {
        return std::any_of(Drawn().begin(), Drawn().end(), [&](const auto& p) {
            return p.kind == PrimitiveKind::TextRun && p.text == text;
        });
    }

    // Every text of the frame one after the other, as wrapped lines are drawn in pieces.
    std::string AllText() {
        std::string all;
        for (const DrawnPrimitive& p : Drawn())
            if (p.kind == PrimitiveKind::TextRun) all += platform::ToBytes(p.text) + " ";
        return all;
    }
};

TEST_F(Picture, shadesEachCharacterByItsMissesWithTheBestLevelAndTheTimePlayed) {
    SequenceRecord record;
    record.best = 9;
    record.secondsPlayed = 125;
    record.misses = {0, 3, 0, 1, 0, 0, 12, 0, 0, 2};
    OpenOn(cxGame::piString, &record);

    ASSERT_TRUE(game->ShowsMissPicture());
    EXPECT_TRUE(Shows(u"Best level: 9   Time played: 2 min 05 s"));
    ASSERT_EQ(game->MissPicture().Strip().shown, 10) << "as far as the record has misses";
    for (size_t position = 0; position < record.misses.size(); ++position) {
        const CellShade shade = ShadeOf(record.misses[position], 12);
        EXPECT_EQ(FillAt(position), shade.fill) << "position " << position;
        const DrawnPrimitive* character = CharacterAt(position);
        ASSERT_NE(character, nullptr) << "position " << position;
        EXPECT_EQ(character->text, cxGame::piString.substr(position, 1));
        EXPECT_EQ(ColourOf(*character), shade.ink) << "position " << position;
    }
    // Each count of the scale is written on its own shade.
    for (const uint32_t misses : {0u, 12u}) {
        const DrawnPrimitive* count = nullptr;
        for (const DrawnPrimitive& p : Drawn())
            if (p.kind == PrimitiveKind::TextRun &&
                p.text == platform::IntToText(static_cast<int32_t>(misses)))
                count = &p;
        ASSERT_NE(count, nullptr) << misses;
        const DrawnPrimitive* swatch = RectAt(count->x + 1, count->y + 2);
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(ColourOf(*swatch), ShadeOf(misses, 12).fill) << misses;
    }
    EXPECT_FALSE(Shows(u"Level: 0")) << "the game screen is not drawn under the picture";
    EXPECT_EQ(Count(PrimitiveKind::Image), 0u) << "nor its shadows and icons";
}

TEST_F(Picture, reachesAsFarAsThePlayerHasPlayedWhenThatIsBeyondTheMisses) {
    SequenceRecord record;
    record.misses = {1};
    Start(cxGame::piString, 3);
    game->SetRecord(&record);
    RunPreview();
    Type("3.1");
    RunPreview();
    Type(M);
    Frame();

    EXPECT_EQ(game->MissPicture().Strip().shown, 4) << "the level of four characters";
    EXPECT_EQ(FillAt(0), ShadeOf(1, 1).fill);
    EXPECT_EQ(FillAt(3), ShadeOf(0, 1).fill);
}

// Ten thousand characters and more: cells shrink to a few units without their characters, the
// runs of one shade are drawn whole, and past what the smallest cells hold the picture says how
// much it shows.
struct LongCase {
    size_t length;
    size_t missEvery;
};

void PrintTo(const LongCase& c, std::ostream* out) {
    *out << c.length << " characters";
}

class LongPicture : public Picture, public testing::WithParamInterface<LongCase> {};

TEST_P(LongPicture, drawsEveryShownCellInItsShadeWithFewPrimitives) {
    const LongCase& c = GetParam();
    platform::Text sequence;
    for (size_t i = 0; i < c.length; ++i)
        sequence += static_cast<char16_t>(u'0' + (i * 7) % 10);
    SequenceRecord record;
    record.misses.assign(c.length, 0);
    for (size_t i = 0; i < c.length; i += c.missEvery)
        record.misses[i] = static_cast<uint32_t>(1 + (i / c.missEvery) % 5);
    OpenOn(sequence, &record);

    const StripLayout& strip = game->MissPicture().Strip();
    const auto shown = static_cast<size_t>(strip.shown);
    ASSERT_GT(shown, 0u);
    EXPECT_EQ(shown, std::min(c.length, size_t(strip.columns) * size_t(strip.rows)));
    EXPECT_LT(strip.cell, 12) << "too small for characters";
    EXPECT_EQ(CharacterAt(0), nullptr);
    for (size_t position = 0; position < shown; ++position) {
        if (record.misses[position] > 0 || position % 97 == 0 || position + 1 == shown) {
            ASSERT_EQ(FillAt(position), ShadeOf(record.misses[position], 5).fill)
                << "position " << position;
        }
    }
    // A row of one shade is one rectangle: a rectangle a cell would be thousands.
    EXPECT_LT(Count(PrimitiveKind::Rect), shown / 4);
    const float bottom = CellOf(shown - 1).y + static_cast<float>(strip.cell);
    for (const DrawnPrimitive& p : Drawn())
        if (p.kind == PrimitiveKind::Rect && p.y > 0.0f && p.y < bottom) {
            EXPECT_LE(p.x + p.width, 490.0f) << "inside the margin";
        }
    const bool partial = shown < c.length;
    EXPECT_EQ(AllText().find("Shown: 1 to " + std::to_string(shown) + " of " +
                             std::to_string(c.length)) != std::string::npos,
              partial);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongPicture,
                         testing::Values(LongCase{10000, 50}, LongCase{12000, 33},
                                         LongCase{60000, 50}));

TEST_F(Picture, withoutRecordsSaysHowToTurnThemOn) {
    OpenOn(cxGame::piString, nullptr);

    ASSERT_TRUE(game->ShowsMissPicture());
    EXPECT_NE(AllText().find("Records=1"), std::string::npos) << AllText();
    EXPECT_NE(AllText().find("[Coach]"), std::string::npos) << AllText();
    EXPECT_EQ(game->MissPicture().Strip().shown, 0);
    EXPECT_FALSE(Shows(u"Level: 0"));
}

struct SummaryCase {
    const char* name;
    bool records;
    std::vector<uint32_t> misses;
    const char* said;
};

void PrintTo(const SummaryCase& c, std::ostream* out) {
    *out << c.name;
}

class SaidPicture : public Picture, public testing::WithParamInterface<SummaryCase> {};

// A screen reader hears what the picture shows as it opens.
TEST_P(SaidPicture, isPutIntoWordsAsItOpens) {
    const SummaryCase& c = GetParam();
    SequenceRecord record;
    record.best = 4;
    record.secondsPlayed = 3725;
    record.misses = c.misses;
    std::vector<std::string> said;
    Start(cxGame::piString, 3);
    game->SetAnnouncer(
        [&](const platform::Text& words) { said.push_back(platform::ToBytes(words)); });
    game->SetRecord(c.records ? &record : nullptr);
    RunPreview();
    said.clear();
    Type(M);
    Frame();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SaidPicture,
    testing::Values(SummaryCase{"off",
                                false,
                                {},
                                "Records are off: put Records=1 in the [Coach] section of "
                                "settings.ini to keep them."},
                    SummaryCase{
                        "none missed",
                        true,
                        {0, 0},
                        "Your misses. Best level: 4. Time played: 1 h 02 min. No misses yet."},
                    SummaryCase{"missed once",
                                true,
                                {0, 0, 1},
                                "Your misses. Best level: 4. Time played: 1 h 02 min. Missed most: "
                                "character 3, 1 time."},
                    // The first of two that were missed most.
                    SummaryCase{"missed most twice",
                                true,
                                {0, 2, 5, 1, 5},
                                "Your misses. Best level: 4. Time played: 1 h 02 min. Missed most: "
                                "character 3, 5 times."}),
    [](const testing::TestParamInfo<SummaryCase>& test) {
        std::string name = test.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// --- The game under the picture ----------------------------------------------------------

TEST_F(Picture, opensAndClosesOnItsKeyAndTheScreenComesBackAsItWas) {
    Start(cxGame::piString, 3);
    RunPreview();
    Frame();
    const std::vector<DrawnPrimitive> before = Drawn();

    Type(M);
    Frame();
    EXPECT_TRUE(game->ShowsMissPicture());
    EXPECT_TRUE(Shows(platform::Text(TMissPicture::TITLE)));
    Type(M);
    Frame();
    EXPECT_FALSE(game->ShowsMissPicture());
    EXPECT_EQ(Drawn(), before);
}

// Typed digits, clicks on the keys and the arrow keys do nothing while the picture is open; the
// answer goes on afterwards from where it was.
TEST_F(Picture, takesNoAnswerWhileOpen) {
    Start(cxGame::piString, 3);
    RunPreview();
    Type("3");
    Frame();
    Spoken();
    const int32_t keypadX = game->x;

    Type(M);
    Type("9");
    const gui::cxButton& nine = *game->numpad->Buttons()[9];
    Post(platform::EVENT_MOUSEDOWN, 1, nine.GetX() + 5, nine.GetY() + 5);
    Post(platform::EVENT_MOUSEUP, 1, nine.GetX() + 5, nine.GetY() + 5);
    Post(platform::EVENT_KEYDOWN, platform::KEY_RIGHT);
    Frame();
    Clock().Advance(50);
    Frame();
    Post(platform::EVENT_KEYUP, platform::KEY_RIGHT);
    Type(M);
    Frame();

    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(game->View().fails, 0);
    EXPECT_EQ(game->x, keypadX);
    Type(".1");
    Frame();
    EXPECT_EQ(game->View().fails, 0);
    EXPECT_TRUE(game->View().preview.Running()) << "the level was completed: the next preview";
}

// Asked for from outside the game's input, the picture opens or closes in the next frame,
// after the keys that came before: one typed under the picture is still no answer.
TEST_F(Picture, askedForFromOutsideTogglesAfterTheInputBeforeIt) {
    Start(cxGame::piString, 3);
    RunPreview();
    game->ToggleMissPictureAtNextFrame();
    EXPECT_FALSE(game->ShowsMissPicture());
    Frame();
    EXPECT_TRUE(game->ShowsMissPicture());

    game->ToggleMissPictureAtNextFrame();
    Type("9");
    Frame();
    EXPECT_FALSE(game->ShowsMissPicture());
    EXPECT_EQ(game->View().fails, 0);
    EXPECT_TRUE(Spoken().empty());
    // Asked for twice before a frame, it stays as it is.
    game->ToggleMissPictureAtNextFrame();
    game->ToggleMissPictureAtNextFrame();
    Frame();
    EXPECT_FALSE(game->ShowsMissPicture());
}

// The preview waits while the picture is open and goes on with the wait it had left, so each
// key comes as long after the one before as without the picture, plus the time it was open;
// nothing is spoken meanwhile.
TEST_F(Picture, holdsThePreviewWhileOpen) {
    const platform::Text sequence = u"31415926";
    Start(sequence, 6);
    const std::vector<Press> plain = RunPreview();
    ASSERT_EQ(plain.size(), 6u);

    OpenScreen(500, 400, 1000);
    Start(sequence, 6);
    Spoken();
    std::vector<Press> held;
    constexpr int32_t OPEN_FOR = 4000;
    bool opened = false;
    for (int32_t frame = 0; frame < 20000 && held.size() < 6; ++frame) {
        Frame();
        for (int32_t key : Spoken())
            held.push_back({key, Now()});
        // Well within the wait after the second key.
        if (held.size() == 2 && !opened) {
            opened = true;
            Clock().Advance(30);
            Type(M);
            for (int32_t waited = 0; waited < OPEN_FOR; waited += 100) {
                Frame();
                EXPECT_TRUE(Spoken().empty()) << "spoken while the picture is open";
                Clock().Advance(100);
            }
            Type(M);
        }
        Clock().Advance(1);
    }
    ASSERT_EQ(KeysOf(held), KeysOf(plain));
    for (size_t i = 1; i < held.size(); ++i) {
        const int32_t plainGap = plain[i].time - plain[i - 1].time;
        const int32_t heldGap = held[i].time - held[i - 1].time;
        EXPECT_EQ(heldGap, i == 2 ? plainGap + OPEN_FOR : plainGap) << "key " << i;
    }
}

} // namespace
} // namespace cadexa
