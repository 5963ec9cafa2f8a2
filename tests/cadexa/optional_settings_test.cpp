// Optional settings: each row's key is read from its own section when it is there, checked, and
// otherwise given its default; a refused value is said in one line; the document is not changed,
// so nothing is added to the file.
#include "cadexa/optional_settings.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

using namespace std::string_literals;

constexpr std::array<OptionalSetting, 3> TABLE = {{
    {u"Drill", u"Beep", u"0", "beep at a miss", "0 or 1", IsSwitch},
    {u"Drill", u"Laps", u"2", "laps to run", "0 or more", IsCount},
    {u"Other", u"Seat", u"1", "where to sit", "1 or more", IsPosition},
}};

struct CheckCase {
    const char16_t* value;
    bool isSwitch;
    bool isCount;
    bool isPosition;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << '"' << platform::ToBytes(c.value) << '"';
}

class OptionalSettingChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(OptionalSettingChecks, AcceptOnlyPlainNumbersInRange) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(IsSwitch(c.value), c.isSwitch);
    EXPECT_EQ(IsCount(c.value), c.isCount);
    EXPECT_EQ(IsPosition(c.value), c.isPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionalSettingChecks,
    testing::Values(CheckCase{u"0", true, true, false}, CheckCase{u"1", true, true, true},
                    CheckCase{u"2", false, true, true}, CheckCase{u"007", false, true, true},
                    CheckCase{u"2147483647", false, true, true},
                    CheckCase{u"2147483648", false, false, false},
                    CheckCase{u"99999999999", false, false, false},
                    CheckCase{u"-1", false, false, false}, CheckCase{u"+1", false, false, false},
                    CheckCase{u" 1", false, false, false}, CheckCase{u"1x", false, false, false},
                    CheckCase{u"$1F", false, false, false}, CheckCase{u"", false, false, false}));

struct ReadCase {
    const char* name;
    std::string file;
    std::array<const char16_t*, 3> values;
    std::vector<std::string> refusals;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionalSettingsReading : public testing::TestWithParam<ReadCase> {};

TEST_P(OptionalSettingsReading, TakesAcceptedValuesAndSaysWhyOthersGetTheirDefault) {
    const ReadCase& c = GetParam();
    const auto ini = TTarnIni::Create(u"");
    ASSERT_EQ(ini->LoadBytes({reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()}), "");
    const Text before = ini->GetIniText();
    const OptionalReading reading = ReadOptionalSettings(*ini, TABLE);
    for (size_t index = 0; index < TABLE.size(); ++index)
        EXPECT_EQ(reading.values.Value(index), c.values[index])
            << platform::ToBytes(TABLE[index].key);
    EXPECT_EQ(reading.refusals, c.refusals);
    EXPECT_EQ(ini->GetIniText(), before) << "the document was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, OptionalSettingsReading,
    testing::Values(
        ReadCase{"NoSections", "[Game]\r\nStart=3\r\n", {u"0", u"2", u"1"}, {}},
        ReadCase{"EveryKeyGiven",
                 "[Other]\r\nSeat=12\r\n[Drill]\r\nBeep=1\r\nLaps=0\r\n",
                 {u"1", u"0", u"12"},
                 {}},
        ReadCase{"EmptyValueIsAbsent", "[Drill]\r\nBeep=\r\nLaps=5\r\n", {u"0", u"5", u"1"}, {}},
        ReadCase{"KeyInTheWrongSectionIsNotRead", "[Other]\r\nBeep=1\r\n", {u"0", u"2", u"1"}, {}},
        ReadCase{"LetterCaseCounts",
                 "[drill]\r\nBeep=1\r\n[Drill]\r\nlaps=4\r\n",
                 {u"0", u"2", u"1"},
                 {}},
        ReadCase{"RepeatedSectionReadsAsOne",
                 "[Drill]\r\nLaps=3\r\n[Drill]\r\nLaps=9\r\nBeep=1\r\n",
                 {u"1", u"9", u"1"},
                 {}},
        ReadCase{"RefusedValuesEachSaidOnce",
                 "[Drill]\r\nBeep=yes\r\nLaps=-4\r\n[Other]\r\nSeat=0\r\n",
                 {u"0", u"2", u"1"},
                 {"[Drill] Beep=\"yes\" is not 0 or 1; the default 0 is used",
                  "[Drill] Laps=\"-4\" is not 0 or more; the default 2 is used",
                  "[Other] Seat=\"0\" is not 1 or more; the default 1 is used"}},
        ReadCase{"RefusedValueShownHarmlessly",
                 "[Drill]\r\nLaps=4\x1b[2J\\\xff\r\n",
                 {u"0", u"2", u"1"},
                 {"[Drill] Laps=\"4\\x1b[2J\\\\\\xff\" is not 0 or more; the default 2 is used"}},
        ReadCase{"LongRefusedValueCut",
                 "[Drill]\r\nLaps=" + std::string(41, 'x') + "\r\n",
                 {u"0", u"2", u"1"},
                 {"[Drill] Laps=\"" + std::string(40, 'x') +
                  "...\" is not 0 or more; the default 2 is used"}}),
    [](const testing::TestParamInfo<ReadCase>& tested) { return tested.param.name; });

TEST(OptionalValues, StartAtTheDefaultsAndReadAsNumbers) {
    OptionalValues values(TABLE);
    EXPECT_EQ(values.Number(1), 2);
    values.Set(1, u"2147483647");
    EXPECT_EQ(values.Number(1), 2147483647);
    EXPECT_EQ(values.Value(2), u"1");
}

} // namespace
} // namespace cadexa
