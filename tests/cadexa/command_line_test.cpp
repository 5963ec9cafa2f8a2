/*
 * Checks how the command line is turned into a Command and what the program prints for it:
 * version, refusal and help. ParseCommandLine picks one action and, when it refuses, hands over
 * the argument that RefusalText then quotes with unprintable bytes escaped. The help is built from
 * file locations and the tables of controls and settings, and the tests walk those same tables, so
 * a new row is checked without a new test. Most help tests first flatten the text with OneLine,
 * which leaves the wrapping free to change; the line width has a test of its own.
 */
#include "cadexa/command_line.h"
#include "cadexa/player_guide.h"
#include "platform/text.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cadexa {
namespace {

// refused is empty for the accepted actions but also when the refused argument is itself empty, so
// the action has to be compared as well.
struct ArgumentsCase {
    std::vector<std::string> arguments;
    CommandAction action;
    std::string refused;
};

// The quotes make an empty argument visible in the output.
void PrintTo(const ArgumentsCase& c, std::ostream* os) {
    for (const std::string& argument : c.arguments)
        *os << "'" << argument << "' ";
}

class ParseArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ParseArguments, PlaysHelpsPrintsTheVersionOrRefusesTheArgument) {
    const Command command = ParseCommandLine(GetParam().arguments);
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.refused, GetParam().refused);
}

// At most one argument is taken, and its letter case counts. The one refused is the first that
// can't be accepted: after a valid --help that is the second argument, but in "bad --help" it is
// the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseArguments,
    testing::Values(ArgumentsCase{{}, CommandAction::Play, ""},
                    ArgumentsCase{{"--help"}, CommandAction::Help, ""},
                    ArgumentsCase{{"--version"}, CommandAction::Version, ""},
                    ArgumentsCase{{"-h"}, CommandAction::Refuse, "-h"},
                    ArgumentsCase{{"--HELP"}, CommandAction::Refuse, "--HELP"},
                    ArgumentsCase{{""}, CommandAction::Refuse, ""},
                    ArgumentsCase{{"settings.ini"}, CommandAction::Refuse, "settings.ini"},
                    ArgumentsCase{{"--help", "--version"}, CommandAction::Refuse, "--version"},
                    ArgumentsCase{{"--version", "extra"}, CommandAction::Refuse, "extra"},
                    ArgumentsCase{{"bad", "--help"}, CommandAction::Refuse, "bad"}));

TEST(CommandLineTexts, TheVersionIsTheProjectsOwn) {
    EXPECT_EQ(VersionText(), std::string("cadexa ") + CADEXA_PROJECT_VERSION + "\n");
}

TEST(CommandLineTexts, TheRefusalIsOneLineNamingTheArgument) {
    const std::string text = RefusalText({CommandAction::Refuse, "--frobnicate"});
    EXPECT_NE(text.find("'--frobnicate'"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
}

// Bytes a terminal would act on, and bytes that are no text, are shown, not sent.
TEST(CommandLineTexts, TheRefusalShowsEveryByteThatIsNotPrintableEscaped) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte, where a plain literal would end. One literal is split
    // before its e because a hex escape swallows every hex digit that follows. A backslash in the
    // argument is doubled, so a typed \x41 can't be mistaken for an escaped byte.
    const std::pair<std::string, std::string> cases[] = {
        {"--fullscreen", "'--fullscreen'"},
        {"\x1b]0;pwned\x07", "'\\x1b]0;pwned\\x07'"},
        {"a\nb\rc\td", "'a\\x0ab\\x0dc\\x09d'"},
        {"nul\0x"s, "'nul\\x00x'"},
        {"\x7f\x9b\xff", "'\\x7f\\x9b\\xff'"},
        {"gr\xc3\xb6\xc3\x9f"
         "e",
         "'gr\\xc3\\xb6\\xc3\\x9fe'"},
        {"back\\x41slash", "'back\\\\x41slash'"},
    };
    for (const auto& [argument, shown] : cases) {
        const std::string text = RefusalText({CommandAction::Refuse, argument});
        EXPECT_NE(text.find(shown), std::string::npos) << text;
        // The whole message is checked, not just the quoted part. Bytes from 0x80 up fail whether
        // char is signed (they are negative) or unsigned (they exceed 0x7f).
        for (const char c : text)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << text;
    }
}

TEST(CommandLineTexts, HelpNamesTheSettingsFileAndTheSoundFoldersInLookupOrder) {
    const FileLocations locations{false,
                                  "/home/ada/.config/cadexa/settings.ini",
                                  {"/home/ada/.config/cadexa/Sound",
                                   "/home/ada/.local/share/cadexa/Sound",
                                   "/usr/share/cadexa/Sound"}};
    const std::string help = HelpText(locations);

    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_NE(help.find("per user"), std::string::npos) << help;
    // Each path must be found further on than the one before, starting from the settings file, so
    // the printed order is the order of soundFolders. The line end added to each folder means the
    // path must close its line.
    size_t previous = help.find("/home/ada/.config/cadexa/settings.ini");
    ASSERT_NE(previous, std::string::npos) << help;
    for (const auto& folder : locations.soundFolders) {
        const size_t at = help.find(folder.string() + "\n");
        ASSERT_NE(at, std::string::npos) << folder;
        EXPECT_GT(at, previous) << folder << " is out of order";
        previous = at;
    }
}

// The help with every run of spaces and line ends made one space, so that a wrapped text is
// found whole.
std::string OneLine(const std::string& text) {
    // Reading by words also drops blanks at the start and end, so the result can be searched for
    // inside other flattened text.
    std::istringstream words(text);
    std::string joined;
    for (std::string word; words >> word;)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

const FileLocations PER_USER{false,
                             "/home/ada/.config/cadexa/settings.ini",
                             {"/home/ada/.config/cadexa/Sound", "/usr/share/cadexa/Sound"}};

TEST(CommandLineTexts, HelpListsEveryControlWithWhatItDoes) {
    const std::string help = OneLine(HelpText(PER_USER));
    // The table's own texts are flattened too, so a line break inside a row doesn't matter; the
    // control must be directly followed by what it does.
    for (const GuideRow& control : CONTROLS)
        EXPECT_NE(help.find(OneLine(control.what) + " " + OneLine(control.does)), std::string::npos)
            << control.what;
}

TEST(CommandLineTexts, HelpListsEverySettingUnderItsSectionWithDefaultAndMeaning) {
    const std::string help = OneLine(HelpText(PER_USER));
    // SETTING_MEANINGS is read with the same index as SETTING_DEFAULTS, so the two tables must
    // keep the same order.
    for (size_t i = 0; i < SETTING_DEFAULTS.size(); ++i) {
        const SettingDefault& setting = SETTING_DEFAULTS[i];
        const std::string section = "[" + platform::ToBytes(setting.section) + "]";
        const std::string line = platform::ToBytes(setting.key) + "=" +
                                 platform::ToBytes(setting.def) + " " +
                                 OneLine(SETTING_MEANINGS[i].meaning);
        const size_t at = help.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << help;
        // The nearest " [" before the setting is taken as its section header, and the 1 skips the
        // space. If there is none, npos + 1 wraps to 0 and the comparison is made at the start of
        // the help instead of throwing. A meaning containing " [" would be mistaken for a header.
        const size_t header = help.rfind(" [", at);
        EXPECT_EQ(help.substr(header + 1, section.size()), section) << line << " is not under it";
    }
}

// A small table for the tests alone, with two sections so that the change from one header to the
// next is covered.
constexpr std::array<OptionalSetting, 3> OPTIONAL_FIXTURE = {{
    {u"Drill", u"Beep", u"0", "beep at a miss", "0 or 1", IsSwitch},
    {u"Drill", u"Laps", u"2", "laps to run", "0 or more", IsCount},
    {u"Other", u"Seat", u"1", "where to sit", "1 or more", IsPosition},
}};

TEST(CommandLineTexts, HelpListsOptionalSettingsUnderTheirSectionsOnlyWhenThereAreAny) {
    // The first letter is left out so that both Optional and optional would be found.
    EXPECT_EQ(HelpText(PER_USER, {}).find("ptional"), std::string::npos);
    const std::string help = OneLine(HelpText(PER_USER, OPTIONAL_FIXTURE));
    const size_t list = help.find("Optional settings, [section] and key=default:");
    ASSERT_NE(list, std::string::npos) << help;
    for (const OptionalSetting& setting : OPTIONAL_FIXTURE) {
        const std::string section = "[" + platform::ToBytes(setting.section) + "]";
        const std::string line = platform::ToBytes(setting.key) + "=" +
                                 platform::ToBytes(setting.def) + " " + setting.meaning + " (" +
                                 setting.accepts + ")";
        const size_t at = help.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << help;
        // The settings must stand after the optional heading, so a match in the main list doesn't
        // count.
        EXPECT_GT(at, list) << line;
        const size_t header = help.rfind(" [", at);
        EXPECT_EQ(help.substr(header + 1, section.size()), section) << line << " is not under it";
    }
}

// The limit is 79, one less than the width, which keeps the last column free. The optional table
// is included so that its longer lines, with the accepted values in brackets, are measured too.
TEST(CommandLineTexts, HelpLinesFitAnEightyColumnTerminal) {
    std::istringstream lines(HelpText(PER_USER, OPTIONAL_FIXTURE));
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

} // namespace
} // namespace cadexa
