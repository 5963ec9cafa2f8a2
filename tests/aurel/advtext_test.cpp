/*
 * Checks how aurel's text functions draw: shadows, centring, markup tags, wrapping at a width and
 * the breaking of markup between words. The fixture installs a font of fixed character width, so
 * each expected position is plain arithmetic, and the offscreen screen's backend records every
 * primitive drawn. Tests set an entry colour, call the function, then compare the recorded runs,
 * the returned height or the drawing state left behind. The larger groups are tables of named
 * cases, each run by one parameterised test body.
 */
#include "aurel/advtext.h"
#include "support/fixed_width_font.h"
#include "support/offscreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace aurel {
namespace {

using platform::Text;

// One drawn text as the recording backend kept it: where, and in which stored colour and alpha.
struct DrawnRun {
    Text text;
    float x, y;
    // Kept as stored, not clamped to 0 to 255, so a run compares equal only if the raw channels
    // match.
    int red, green, blue;
    float alpha;
    // Compares the floats exactly, so an expected position or alpha has to be the very value the
    // drawing arrives at.
    bool operator==(const DrawnRun&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print runs when a comparison
// fails.
void PrintTo(const DrawnRun& run, std::ostream* out) {
    *out << '"' << platform::ToBytes(run.text) << "\" at (" << run.x << ", " << run.y << ") rgb "
         << run.red << "," << run.green << "," << run.blue << " alpha " << run.alpha;
}

// Characters 10 pixels wide, lines 12 high: a line break moves the pen 13 down.
class TextDrawing : public testing::Test {
  protected:
    // Runs before each test body; a test that needs other measures calls UseFont again, which
    // replaces this font.
    void SetUp() override { UseFont(10, 12); }

    void UseFont(int charWidth, int lineHeight) {
        platform::SetImageFont(
            std::make_shared<testing_support::FixedWidthFont>(charWidth, lineHeight));
    }

    void SetColour(int red, int green, int blue, float alpha) {
        platform::SetColor(red, green, blue);
        platform::SetAlpha(alpha);
    }

    // Copies the recorded primitives in drawing order, each with the state it was drawn in. The
    // kind is checked with EXPECT because GoogleTest's ASSERT macros cannot be used in a function
    // that returns a value.
    std::vector<DrawnRun> Runs() const {
        std::vector<DrawnRun> runs;
        for (const auto& p : screen.backend.primitives) {
            EXPECT_EQ(p.kind, platform::PrimitiveKind::TextRun);
            runs.push_back(
                {p.text, p.x, p.y, p.state.red, p.state.green, p.state.blue, p.state.alpha});
        }
        return runs;
    }

    // Looks at the current drawing state rather than at a recorded run, to tell what a call leaves
    // for its caller. The channels are the stored ones, so out-of-range values must come back
    // unchanged too.
    void ExpectColour(int red, int green, int blue, float alpha) {
        const auto& state = platform::CurrentDrawState();
        EXPECT_EQ(state.red, red);
        EXPECT_EQ(state.green, green);
        EXPECT_EQ(state.blue, blue);
        EXPECT_FLOAT_EQ(state.alpha, alpha);
    }

    // GoogleTest builds a new fixture for each test, so the list starts afresh there; within one
    // test it grows with every call until it is cleared.
    testing_support::Offscreen screen;
};

// The echo lies at 5 + 3 = 8 and 7 + 4 = 11, with 20 added to each channel: red 250 becomes 270,
// which clamps to 255, and the zeros become 20. Its alpha is 0.2. The flag is 2 here, so the echo
// does not depend on the flag being exactly 1.
TEST_F(TextDrawing, ShadowEchoIsDrawnAfterTheTextLighterAndFainterThenTheStateIsRestored) {
    SetColour(250, 0, 0, 1.0f);
    DrawTextShadow(u"ab", 5.0f, 7.0f, 3.0f, 4.0f, 2);

    const auto& drawn = screen.backend.primitives;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(Runs()[0], (DrawnRun{u"ab", 5, 7, 250, 0, 0, 1.0f}));
    EXPECT_EQ(drawn[1].x, 8.0f);
    EXPECT_EQ(drawn[1].y, 11.0f);
    EXPECT_EQ(drawn[1].state.ClampedRed(), 255);
    EXPECT_EQ(drawn[1].state.ClampedGreen(), 20);
    EXPECT_EQ(drawn[1].state.ClampedBlue(), 20);
    EXPECT_FLOAT_EQ(drawn[1].state.alpha, 0.2f);
    ExpectColour(250, 0, 0, 1.0f);
}

// Adding 20 to this red would pass the largest int, 2147483647, by 13; a sum wrapped to a negative
// number would clamp to 0 instead of 255. Green shows that the stored value is what gets
// lightened: -5 + 20 = 15, where a clamped 0 would give 20.
TEST_F(TextDrawing, ShadowEchoOfAnOutOfRangeChannelDoesNotOverflow) {
    SetColour(2147483640, -5, 0, 0.5f);
    DrawTextShadow(u"a", 0, 0, 1, 1, 1);

    ASSERT_EQ(screen.backend.primitives.size(), 2u);
    EXPECT_EQ(screen.backend.primitives[1].state.ClampedRed(), 255);
    EXPECT_EQ(screen.backend.primitives[1].state.green, 15);
    ExpectColour(2147483640, -5, 0, 0.5f);
}

TEST_F(TextDrawing, ShadowFlagOffDrawsTheTextOnce) {
    SetColour(1, 2, 3, 0.5f);
    DrawTextShadow(u"ab", 5.0f, 7.0f, 3.0f, 3.0f, 0);
    // Comparing the whole list also fails on an extra run, and the alpha of 0.5 must arrive
    // unscaled.
    EXPECT_EQ(Runs(), (std::vector<DrawnRun>{{u"ab", 5, 7, 1, 2, 3, 0.5f}}));
}

// The two centring switches and the place where the text should then be drawn from a pen at 100,
// 50.
struct CentreCase {
    int32_t centreX, centreY;
    float x, y;
};

// A 41-pixel-wide character on 13-pixel lines: the integer halves are 20 and 6.
TEST_F(TextDrawing, CentringMovesBackByIntegerHalvesOfWidthAndLineHeight) {
    // Odd measures tell integer halves from real ones: 100 - 20 = 80 and 50 - 6 = 44, where real
    // halves would give 79.5 and 43.5.
    UseFont(41, 13);
    const CentreCase cases[] = {{0, 0, 100, 50}, {1, 0, 80, 50}, {0, 1, 100, 44}, {1, 1, 80, 44}};
    for (const auto& c : cases) {
        // Without this the earlier cases' runs would still be in the list, and the count and index
        // below would be wrong.
        screen.backend.primitives.clear();
        DrawTextCentred(u"W", 100.0f, 50.0f, c.centreX, c.centreY);
        ASSERT_EQ(screen.backend.primitives.size(), 1u);
        EXPECT_EQ(screen.backend.primitives[0].x, c.x) << c.centreX << c.centreY;
        EXPECT_EQ(screen.backend.primitives[0].y, c.y) << c.centreX << c.centreY;
    }
}

TEST_F(TextDrawing, CentredShadowCentresThenAlwaysDrawsTheEcho) {
    UseFont(41, 13);
    SetColour(100, 100, 100, 1.0f);
    // Only the horizontal switch is on, so x moves to 80 and y stays 50. The echo is offset from
    // the centred place, not from the 100 passed in: 80 + 3 and 50 + 3.
    DrawTextCentredShadow(u"W", 100.0f, 50.0f, 3.0f, 3.0f, 1, 0);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (DrawnRun{u"W", 80, 50, 100, 100, 100, 1.0f}));
    EXPECT_EQ(runs[1], (DrawnRun{u"W", 83, 53, 120, 120, 120, 0.2f}));
}

// Each run starts where the one before it ended: 6 characters take the pen from 10 to 70, 9 more
// to 160 and another 9 to 250. The last 14 end at 390, well inside the width of 1000, so nothing
// wraps and the height is one line of 13.
TEST_F(TextDrawing, CreditLineGivesFourRunsOnOneLineInTheirColours) {
    SetColour(200, 200, 200, 1.0f);
    const int32_t height = DrawParsedText(
        u"<gray>Cadexa<colour=default>by Aurel <gray>'Moonfly'<colour=default> Brannock-Vell",
        10.0f, 20.0f, 1000);

    EXPECT_EQ(Runs(), (std::vector<DrawnRun>{{u"Cadexa", 10, 20, 128, 128, 128, 1.0f},
                                             {u"by Aurel ", 70, 20, 200, 200, 200, 1.0f},
                                             {u"'Moonfly'", 160, 20, 128, 128, 128, 1.0f},
                                             {u" Brannock-Vell", 250, 20, 200, 200, 200, 1.0f}}));
    EXPECT_EQ(height, 13);
    ExpectColour(200, 200, 200, 1.0f);
}

// One row of the table: `name` becomes the test's name, so it must be unique and made of letters,
// digits or underscores, and `height` is what DrawParsedText should return.
struct MarkupCase {
    const char* name;
    const char16_t* markup;
    std::vector<DrawnRun> runs;
    int32_t height;
};

class Markup : public TextDrawing, public testing::WithParamInterface<MarkupCase> {};

// Entry colour 10, 20, 30 at alpha 1.0, no wrapping.
TEST_P(Markup, DrawsTheRunsItDescribes) {
    SetColour(10, 20, 30, 1.0f);
    const MarkupCase& c = GetParam();
    // A width of 0 turns wrapping off, so only breaks in the markup move the pen down. The height
    // counts the first line even for empty text: 13, and 39 after two breaks.
    EXPECT_EQ(DrawParsedText(c.markup, 0.0f, 0.0f, 0), c.height);
    EXPECT_EQ(Runs(), c.runs);
    ExpectColour(10, 20, 30, 1.0f);
}

// A run in the entry colour. The numbers have to match the SetColour(10, 20, 30, 1.0f) at the
// start of the tests that use it.
DrawnRun Plain(const char16_t* text, float x, float y) {
    return {text, x, y, 10, 20, 30, 1.0f};
}
DrawnRun Red(const char16_t* text, float x, float y) {
    return {text, x, y, 255, 0, 0, 1.0f};
}

// In these literals "\\n" is a backslash and an n in the markup, while "\n" is a real line feed;
// both break the line. A carriage return breaks as well, so "\r\n" puts b at 2 x 13 = 26. A tag
// without its end is drawn as a run of its own, less the opener. `<default>` alone leaves red in
// force, whereas `<color=default>` brings the entry colour back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Markup,
    testing::Values(
        MarkupCase{"EmptyTextDrawsNothing", u"", {}, 13},
        MarkupCase{"TwoBreakTagsAddTwoLines", u"<br><BR>", {}, 39},
        MarkupCase{
            "BackslashNBreaksTheLine", u"a\\nb", {Plain(u"a", 0, 0), Plain(u"b", 0, 13)}, 26},
        MarkupCase{"LetterNAloneIsText", u"n>", {Plain(u"n>", 0, 0)}, 13},
        MarkupCase{"EscapedOpenerOpensNoTag", u"\\<red>", {Plain(u"<red>", 0, 0)}, 13},
        MarkupCase{"TwoBackslashesAreOneThenTheLetter", u"\\\\n", {Plain(u"\\n", 0, 0)}, 13},
        MarkupCase{"BackslashBeforeAnyOtherCharacterIsDropped", u"\\q", {Plain(u"q", 0, 0)}, 13},
        MarkupCase{
            "EscapedLineFeedBreaksOnce", u"a\\\nb", {Plain(u"a", 0, 0), Plain(u"b", 0, 13)}, 26},
        MarkupCase{"CarriageReturnAndLineFeedBreakTwice",
                   u"a\r\nb",
                   {Plain(u"a", 0, 0), Plain(u"b", 0, 26)},
                   39},
        MarkupCase{"UnterminatedTagIsDrawnWithoutItsOpener",
                   u"ab<red",
                   {Plain(u"ab", 0, 0), Plain(u"red", 20, 0)},
                   13},
        MarkupCase{"OpenerInsideATagBelongsToTheTag", u"<<red>x", {Plain(u"x", 0, 0)}, 13},
        MarkupCase{"LineEndInsideATagBelongsToTheTag", u"<br\n>x", {Plain(u"x", 0, 0)}, 13},
        MarkupCase{
            "BlanksAroundTheEqualsSignMakeNoTag", u"<colour = red>x", {Plain(u"x", 0, 0)}, 13},
        MarkupCase{"ColourNameWithABlankIsNoName", u"< red>x", {Plain(u"x", 0, 0)}, 13},
        MarkupCase{"CapitalTagAndValueWork", u"<COLOR=RED>x", {Red(u"x", 0, 0)}, 13},
        MarkupCase{"CapitalisedColourNameAloneWorks", u"<Red>x", {Red(u"x", 0, 0)}, 13},
        MarkupCase{"SliverIsTheSilverShade",
                   u"<sliver>x<silver>y",
                   {{u"x", 0, 0, 191, 191, 191, 1.0f}, {u"y", 10, 0, 191, 191, 191, 1.0f}},
                   13},
        MarkupCase{"DefaultAloneChangesNothing", u"<red><default>x", {Red(u"x", 0, 0)}, 13},
        MarkupCase{"ColourDefaultRestoresTheEntryColour",
                   u"<red>a<color=default>b",
                   {Red(u"a", 0, 0), Plain(u"b", 10, 0)},
                   13},
        MarkupCase{"UnknownKeyChangesNothing", u"<size=red>x", {Plain(u"x", 0, 0)}, 13},
        MarkupCase{"EachRunStartsWhereThePreviousEnded",
                   u"ab<br>cd<red>ef",
                   {Plain(u"ab", 0, 0), Plain(u"cd", 0, 13), Red(u"ef", 20, 13)},
                   26}),
    [](const auto& test) { return test.param.name; });

struct AlphaCase {
    const char* name;
    float entryAlpha;
    const char16_t* markup;
    float runAlpha;   // of the run "x"
    float afterAlpha; // once the entry colour has been re-applied
};

class MarkupAlpha : public TextDrawing, public testing::WithParamInterface<AlphaCase> {};

// Pins the alpha at two moments. A tag's value is multiplied by the entry alpha for the run, 0.5 x
// 0.8 = 0.4, and re-applying the entry colour at the end multiplies once more, 0.4 x 0.8 = 0.32.
// The state after the call therefore equals the entry alpha only in some cases.
TEST_P(MarkupAlpha, ScalesTheEntryAlphaAndLeavesTheResultBehind) {
    const AlphaCase& c = GetParam();
    SetColour(10, 20, 30, c.entryAlpha);
    DrawParsedText(c.markup, 0.0f, 0.0f, 0);
    const auto runs = Runs();
    // Fatal on purpose, since the next line reads the first run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].alpha, c.runAlpha);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), c.afterAlpha);
}

// With an opaque entry the second multiplication changes nothing, so 0.5 stays 0.5.
// `<colour=default>` multiplies as well: 0.5 x 0.5 = 0.25 for the run, then 0.125 afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupAlpha,
    testing::Values(
        AlphaCase{"TagTimesEntryAlpha", 0.8f, u"<alpha=0.5>x", 0.4f, 0.32f},
        AlphaCase{"ColourNameKeepsTheAlpha", 0.8f, u"<alpha=0.5><red>x", 0.4f, 0.32f},
        AlphaCase{"LeftAtTheTagsValueWhenEntryIsOpaque", 1.0f, u"<alpha=0.5>x", 0.5f, 0.5f},
        AlphaCase{"NonNumberGivesZero", 1.0f, u"<alpha=abc>x", 0.0f, 0.0f},
        AlphaCase{"NumberIsReadAsItsLeadingPart", 1.0f, u"<ALPHA= 0.25xyz>x", 0.25f, 0.25f},
        AlphaCase{"ColourDefaultMultipliesByTheEntryAlpha", 0.5f, u"<colour=default>x", 0.25f,
                  0.125f}),
    [](const auto& test) { return test.param.name; });

// Each echo directly follows its own run, 3 pixels right and down and 20 lighter, and does not
// move the pen: c still starts at 20 after b's echo. The value is read whatever its case, and
// after the unknown "maybe" the echo is still on.
TEST_F(TextDrawing, ShadowTagsSwitchTheEchoForTheRunsAfterThem) {
    SetColour(10, 20, 30, 1.0f);
    DrawParsedText(u"a<shadow>b<shadow=off>c<shadow=ON>d<shadow=maybe>e", 0.0f, 0.0f, 0);
    EXPECT_EQ(Runs(), (std::vector<DrawnRun>{{u"a", 0, 0, 10, 20, 30, 1.0f},
                                             {u"b", 10, 0, 10, 20, 30, 1.0f},
                                             {u"b", 13, 3, 30, 40, 50, 0.2f},
                                             {u"c", 20, 0, 10, 20, 30, 1.0f},
                                             {u"d", 30, 0, 10, 20, 30, 1.0f},
                                             {u"d", 33, 3, 30, 40, 50, 0.2f},
                                             {u"e", 40, 0, 10, 20, 30, 1.0f},
                                             {u"e", 43, 3, 30, 40, 50, 0.2f}}));
}

// The first call ends with the shadow switched on; a second primitive from the next call would
// mean the switch had leaked.
TEST_F(TextDrawing, ShadowNeverOutlivesTheCall) {
    DrawParsedText(u"<shadow>a", 0.0f, 0.0f, 0);
    screen.backend.primitives.clear();
    DrawParsedText(u"b", 0.0f, 0.0f, 0);
    EXPECT_EQ(screen.backend.primitives.size(), 1u);
}

// `lines` holds the runs expected after wrapping, one entry for each piece drawn, so two entries
// can share a line.
struct WrapCase {
    const char* name;
    const char16_t* markup;
    int32_t wrapWidth;
    std::vector<DrawnRun> lines;
    int32_t height;
};

class WordWrap : public TextDrawing, public testing::WithParamInterface<WrapCase> {};

TEST_P(WordWrap, BreaksRunsIntoLines) {
    SetColour(10, 20, 30, 1.0f);
    const WrapCase& c = GetParam();
    EXPECT_EQ(DrawParsedText(c.markup, 0.0f, 0.0f, c.wrapWidth), c.height);
    EXPECT_EQ(Runs(), c.lines);
}

// A run is drawn whole only when narrower than the width: 70 pixels break at 70 but not at 71. At
// 75 the blank after "def" would end at 80, so the break falls back to the blank before it; at 80
// that blank fits and stays on the first line. With no blank to use, the word is cut: four
// characters take 40 of 45. The empty tag `<>` only splits the text into two runs, the second
// starting at the pen.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordWrap,
    testing::Values(
        WrapCase{"OverflowingBlankBreaksBeforeTheSecondWord",
                 u"abc def ghi",
                 75,
                 {Plain(u"abc ", 0, 0), Plain(u"def ghi", 0, 13)},
                 26},
        WrapCase{"WiderLineKeepsTwoWordsAndTheirBlank",
                 u"abc def ghi",
                 80,
                 {Plain(u"abc def ", 0, 0), Plain(u"ghi", 0, 13)},
                 26},
        WrapCase{"ExactFitStillBreaks",
                 u"abc def",
                 70,
                 {Plain(u"abc ", 0, 0), Plain(u"def", 0, 13)},
                 26},
        WrapCase{"WordLongerThanTheLineBreaksMidWord",
                 u"abcdefghij",
                 45,
                 {Plain(u"abcd", 0, 0), Plain(u"efgh", 0, 13), Plain(u"ij", 0, 26)},
                 39},
        WrapCase{"RunWhoseFirstLetterDoesNotFitBreaksAnEmptyLine",
                 u"abcd<>xyz",
                 45,
                 {Plain(u"abcd", 0, 0), Plain(u"xyz", 0, 13)},
                 26},
        WrapCase{"LeadingBlankOfARunIsNoBreakPoint",
                 u"x<> Brannock-Vell",
                 100,
                 {Plain(u"x", 0, 0), Plain(u" Brannock", 10, 0), Plain(u"-Vell", 0, 13)},
                 26},
        WrapCase{"RunThatFitsIsDrawnWhole", u"abc def", 71, {Plain(u"abc def", 0, 0)}, 13},
        WrapCase{"ZeroWidthTurnsWrappingOff", u"abcdefghij", 0, {Plain(u"abcdefghij", 0, 0)}, 13},
        WrapCase{
            "NegativeWidthTurnsWrappingOff", u"abcdefghij", -5, {Plain(u"abcdefghij", 0, 0)}, 13}),
    [](const auto& test) { return test.param.name; });

// Both the wrap and the line feed go back to x = 30, not to 0, and each adds 13 to y. Three lines
// give the height 39.
TEST_F(TextDrawing, WrappedLinesReturnToTheCallsLeftEdge) {
    SetColour(10, 20, 30, 1.0f);
    EXPECT_EQ(DrawParsedText(u"abc def\nx", 30.0f, 40.0f, 70), 39);
    EXPECT_EQ(Runs(), (std::vector<DrawnRun>{Plain(u"abc ", 30, 40), Plain(u"def", 30, 53),
                                             Plain(u"x", 30, 66)}));
}

// `broken` is the markup BreakBetweenWords should return, equal to `markup` where no line has to
// end.
struct BreakCase {
    const char* name;
    const char16_t* markup;
    int32_t wrapWidth;
    const char16_t* broken;
};

class WordBreaks : public TextDrawing, public testing::WithParamInterface<BreakCase> {};

// Characters are 10 wide: a line of n characters needs 10n.
TEST_P(WordBreaks, ReplaceTheBlanksWhereLinesMustEnd) {
    // Both sides are turned into bytes so that a failure prints readable text.
    const BreakCase& c = GetParam();
    EXPECT_EQ(platform::ToBytes(BreakBetweenWords(c.markup, c.wrapWidth)),
              platform::ToBytes(c.broken));
    // Drawn unwrapped, the result splits no word: every later line starts where a word does.
    DrawParsedText(BreakBetweenWords(c.markup, c.wrapWidth), 0.0f, 0.0f, 0);
    // A run at x = 0 below the first line opens a later line. A blank in front would mean that the
    // break had been added beside the blank instead of replacing it.
    for (const DrawnRun& run : Runs()) {
        if (run.x == 0.0f && run.y > 0.0f) {
            EXPECT_NE(run.text.front(), u' ') << platform::ToBytes(run.text);
        }
    }
}

// An exact fit stays whole here: "abc def" is 70 wide in 70, which DrawParsedText would wrap. At
// 75, "ghi" would reach 110, so the blank before it becomes `<br>`. In the credit line "Cadexaby
// Aurel" takes 140 of 150 and the next word would reach 240. A word too wide for the line is not
// cut. An escaped character counts once: four take 40, and " ab" would make 70, over 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordBreaks,
    testing::Values(
        BreakCase{"LineThatFitsIsLeftAlone", u"abc def", 70, u"abc def"},
        BreakCase{"BreaksAtTheLastBlankBeforeTheOverflow", u"abc def ghi", 75, u"abc def<br>ghi"},
        BreakCase{"KeepsWhatFitsOnEachLine", u"ab cd ef gh", 50, u"ab cd<br>ef gh"},
        BreakCase{"TagsTakeNoRoom", u"<gray>abc<colour=default> def", 70,
                  u"<gray>abc<colour=default> def"},
        // The desktop's wrap breaks "Brannock-Vell" after its B; here the run boundary inside
        // "Cadexaby" and the word's own length decide nothing but where a blank is.
        BreakCase{"RunsMeetingInsideAWordStayTogether",
                  u"<gray>Cadexa<colour=default>by Aurel <gray>'Moonfly'<colour=default> "
                  u"Brannock-Vell",
                  150,
                  u"<gray>Cadexa<colour=default>by Aurel<br><gray>'Moonfly'<colour=default><br>"
                  u"Brannock-Vell"},
        BreakCase{"WordWiderThanTheLineKeepsALineToItself", u"a abcdefghij b", 50,
                  u"a<br>abcdefghij<br>b"},
        BreakCase{"BlankOpeningTheTextIsNoBreakPoint", u" abcdef", 50, u" abcdef"},
        BreakCase{"ALineEndStartsTheCountAgain", u"abcd\nefg hij", 70, u"abcd\nefg hij"},
        BreakCase{"AnEscapedBreakStartsTheCountAgain", u"abcd\\nefg hij", 70, u"abcd\\nefg hij"},
        BreakCase{"EscapedCharactersTakeRoom", u"\\<\\<\\<\\< ab", 50, u"\\<\\<\\<\\<<br>ab"}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace aurel
