// Settings given from outside the file (the browser's form or address): a value goes into the
// file only when the file would read it back as given, so no value can add lines, sections or
// comments of its own; what is refused leaves the file's own value and says so in one line.
#include "cadexa/setting_changes.h"
#include "cadexa/temp_folder.h"
#include "support/first_run_settings.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

// One change as it would be given from outside, and whether it is expected to be accepted.
struct ValueCase {
    const char* name;
    std::u16string key;
    std::u16string value;
    bool kept;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ChangedValue, IsTakenOnlyWhenTheFileReadsItBackAsGiven) {
    const ValueCase& c = GetParam();
    // SettingChangeRefusal returns a reason or nothing, so an empty result means the value is
    // taken.
    EXPECT_EQ(!SettingChangeRefusal({c.key, c.value}).has_value(), c.kept);
}

// The pairs mark the borders of the rule: a semicolon passes inside closed quotes but is refused
// bare, a blank passes inside a value but not at its start, and an empty value is accepted.
INSTANTIATE_TEST_SUITE_P(Values, ChangedValue,
                         testing::Values(ValueCase{"number", u"Start", u"5", true},
                                         ValueCase{"ownSequence", u"String", u"31.41 59", true},
                                         ValueCase{"hexadecimal", u"Sound Volume", u"$32", true},
                                         ValueCase{"emptyForTheDefault", u"Width", u"", true},
                                         ValueCase{"closedQuotes", u"String", u"\"1;2\"", true},
                                         ValueCase{"lineBreakAddingASection", u"Start",
                                                   u"5\r\n[Game]\r\nStart=9", false},
                                         ValueCase{"bareLineFeed", u"String", u"3.1\n4", false},
                                         ValueCase{"comment", u"Start", u"5;6", false},
                                         ValueCase{"secondEqualsSign", u"String", u"1=2", false},
                                         ValueCase{"unclosedQuote", u"String", u"\"31", false},
                                         ValueCase{"leadingBlank", u"Preview Time", u" 40", false},
                                         ValueCase{"trailingTab", u"X", u"5\t", false},
                                         ValueCase{"keyInOtherCase", u"start", u"5", false},
                                         ValueCase{"unknownKey", u"Colour", u"red", false}),
                         [](const testing::TestParamInfo<ValueCase>& param) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold no blanks or punctuation.
                             return std::string(param.param.name);
                         });

// Splitting does not judge the value: a second equals sign stays in it here, while the refusal
// check above turns down 1=2. Text without an equals sign gives no change at all.
TEST(SettingChangeArgument, IsSplitAtItsFirstEqualsSign) {
    const auto change = ParseSettingChange("Sound Volume=a=b");
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->key, u"Sound Volume");
    EXPECT_EQ(change->value, u"a=b");
    EXPECT_FALSE(ParseSettingChange("Start").has_value());
}

class ChangedSettingsFile : public testing::Test {
  protected:
    // Starts up with the changes; what was said on stderr.
    std::string StartUp(const std::vector<SettingChange>& changes) {
        // The capture has to begin before the load, which reports refused changes on stderr, and
        // is ended by fetching the text.
        testing::internal::CaptureStderr();
        settings = LoadSettingsFile(folder.TextPathOf("settings.ini"), changes);
        return testing::internal::GetCapturedStderr();
    }

    // GoogleTest builds a new fixture for each test, so no settings file carries over from one
    // test to the next.
    testing_support::TempFolder folder;
    GameSettings settings;
};

TEST_F(ChangedSettingsFile, FirstRunWritesTheChangesInTheFirstRunLayout) {
    const std::string said = StartUp({{u"Width", u"800"}, {u"Start", u"5"}});
    EXPECT_EQ(said, "");
    std::string expected = testing_support::FirstRunSettings();
    // The 7 is the length of "Start=3". Should the first-run text lose that line, find gives npos
    // and replace throws, so the test fails instead of comparing the wrong text.
    expected.replace(expected.find("Start=3"), 7, "Start=5");
    expected.replace(expected.find("Width=500"), 9, "Width=800");
    EXPECT_EQ(folder.Read("settings.ini"), expected);
    EXPECT_EQ(settings.start, 5);
    EXPECT_EQ(settings.width, 800);
}

TEST_F(ChangedSettingsFile, RefusedValueLeavesTheFilesOwnAndTheRestOfTheFile) {
    // Already complete and in the writer's own layout, so the rewrite should differ in the changed
    // volume alone. The section [Mine] stands for content the game does not know.
    const std::string before = "[Game]\r\nStart=7\r\nString=h\r\n\r\n"
                               "[Mine]\r\nkept=yes\r\n\r\n"
                               "[Settings]\r\nFullscreen=0\r\nHeight=400\r\nPreview Time=40\r\n"
                               "Sound Volume=100\r\nWidth=500\r\nX=5\r\n\r\n";
    folder.Write("settings.ini", before);
    // Written raw, the first value would set Start to 9 and add a second [Mine] section. The valid
    // second change shows that one refusal does not stop the others.
    const std::string said =
        StartUp({{u"Start", u"9\r\n[Mine]\r\nkept=no"}, {u"Sound Volume", u"50"}});
    std::string expected = before;
    expected.replace(expected.find("Sound Volume=100"), 16, "Sound Volume=50");
    EXPECT_EQ(folder.Read("settings.ini"), expected);
    // The 7 is the file's own value; a fall back to the default would give 3.
    EXPECT_EQ(settings.start, 7);
    EXPECT_FLOAT_EQ(settings.volume, 0.5f);
    // Line breaks in the refused value appear as \x0d and \x0a, which keeps the message on one
    // line.
    EXPECT_EQ(said, "Cadexa does not write Start=9\\x0d\\x0a[Mine]\\x0d\\x0akept=no into " +
                        folder.PathOf("settings.ini") +
                        ": the file would not read the value back as given\n");
}

// The form's optional keys go into their own section, made for them at the end of the file.
TEST_F(ChangedSettingsFile, AnOptionalKeyGoesIntoItsSectionMadeOnlyForIt) {
    // Keypad Layout is given first but expected second in the file, so the order of the changes
    // does not decide the order of the keys.
    const std::string said =
        StartUp({{u"Keypad Layout", u"phone"}, {u"Flash Colour", u"#0072B2"}, {u"Nothing", u"1"}});
    EXPECT_EQ(folder.Read("settings.ini"),
              testing_support::FirstRunSettings() +
                  "[Access]\r\nFlash Colour=#0072B2\r\nKeypad Layout=phone\r\n\r\n");
    // The new values must also apply in this same start, not just reach the file.
    EXPECT_EQ(settings.optional.Value(OptionalSettingIndex(u"Access", u"Keypad Layout")), u"phone");
    EXPECT_EQ(settings.optional.Value(OptionalSettingIndex(u"Access", u"Flash Colour")),
              u"#0072B2");
    // An unknown key gets its own reason, different from that of a value that would not read back.
    EXPECT_EQ(said, "Cadexa does not write Nothing=1 into " + folder.PathOf("settings.ini") +
                        ": there is no such setting\n");
}

} // namespace
} // namespace cadexa
