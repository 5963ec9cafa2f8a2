// The coach's settings as the game takes them: From is checked against the sequence it applies to.
#include "cadexa/coach_settings.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// Expected values given by position follow the order showMiss, from, previewTail, group.
struct CoachCase {
    const char* name;
    std::vector<std::pair<const char16_t*, const char16_t*>> given; // key, value
    size_t sequenceLength;
    CoachSettings expected;
    std::vector<std::string> refusals;
};

// GoogleTest finds this by the argument's type and prints the case by name instead of as raw
// bytes.
void PrintTo(const CoachCase& c, std::ostream* out) {
    *out << c.name;
}

class CoachSettingsRead : public testing::TestWithParam<CoachCase> {};

TEST_P(CoachSettingsRead, takeEachValueAndKeepFromWithinTheSequence) {
    const CoachCase& c = GetParam();
    OptionalValues values;
    // Values are stored by their key's position in OPTIONAL_SETTINGS. A key that is not in that
    // table is passed over silently, so a misspelt one would test the defaults.
    for (const auto& [key, value] : c.given)
        for (size_t index = 0; index < OPTIONAL_SETTINGS.size(); ++index)
            if (platform::Text(OPTIONAL_SETTINGS[index].key) == key) values.Set(index, value);
    std::vector<std::string> refusals;
    const CoachSettings coach = ReadCoachSettings(values, c.sequenceLength, refusals);
    EXPECT_EQ(coach.showMiss, c.expected.showMiss);
    EXPECT_EQ(coach.from, c.expected.from);
    EXPECT_EQ(coach.previewTail, c.expected.previewTail);
    EXPECT_EQ(coach.group, c.expected.group);
    EXPECT_EQ(coach.records, c.expected.records);
    EXPECT_EQ(coach.review, c.expected.review);
    // The whole list is compared, so a case with no refusals also proves that nothing was
    // complained about.
    EXPECT_EQ(refusals, c.refusals);
}

// From counts characters from 1 and may name the last one: with 10 characters, 10 is taken, while
// 11 is refused and falls back to 1. Review without Records is likewise refused and left off, with
// a message that tells the player why.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoachSettingsRead,
    testing::Values(
        CoachCase{"defaults", {}, 401, {false, 1, 0, 0}, {}},
        CoachCase{
            "everyKey",
            {{u"Show Miss", u"1"}, {u"From", u"7"}, {u"Preview Tail", u"12"}, {u"Group", u"5"}},
            401,
            {true, 7, 12, 5},
            {}},
        CoachCase{"recordsAndReview",
                  {{u"Records", u"1"}, {u"Review", u"1"}},
                  401,
                  {.records = true, .review = true},
                  {}},
        CoachCase{"recordsWithoutReview", {{u"Records", u"1"}}, 401, {.records = true}, {}},
        CoachCase{"reviewWithoutRecords",
                  {{u"Review", u"1"}},
                  401,
                  {},
                  {"[Coach] Review=1 chooses from the records, which only Records=1 keeps; no "
                   "stretch is chosen"}},
        CoachCase{"fromAtTheLastCharacter", {{u"From", u"10"}}, 10, {false, 10, 0, 0}, {}},
        CoachCase{"fromBeyondTheEnd",
                  {{u"From", u"11"}},
                  10,
                  {false, 1, 0, 0},
                  {"[Coach] From=11 is beyond the end of the 10 characters of the sequence; the "
                   "default 1 is used"}}),
    [](const testing::TestParamInfo<CoachCase>& tested) { return tested.param.name; });

} // namespace
} // namespace cadexa
