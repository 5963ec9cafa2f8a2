// The built game's command line: --help and --version print and end with status 0, anything
// else ends with one line naming the argument and status 2. None of them writes a file: the
// settings file of a first run must not appear.
#include "game_session.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string stdoutHas; // "{folder}" stands for the game's folder; empty: nothing printed
    std::string stderrHas; // empty: nothing printed
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

std::string InFolder(std::string text, const std::filesystem::path& folder) {
    const std::string mark = "{folder}";
    for (size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), folder.string());
    return text;
}

class CommandLine : public testing::TestWithParam<ArgumentsCase> {
  protected:
    GameSession game;
};

TEST_P(CommandLine, printsEndsWithItsStatusAndWritesNothing) {
    const ArgumentsCase& c = GetParam();
    ASSERT_TRUE(game.Launch("", c.arguments));
    const std::optional<int> status = game.Process().WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, c.status);

    const std::filesystem::path folder = std::filesystem::canonical(game.Folder());
    const std::string out = game.Stdout();
    const std::string err = game.Stderr();
    if (c.stdoutHas.empty())
        EXPECT_EQ(out, "");
    else
        EXPECT_NE(out.find(InFolder(c.stdoutHas, folder)), std::string::npos) << out;
    if (c.stderrHas.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.stderrHas), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(
        ArgumentsCase{"version",
                      {"--version"},
                      0,
                      std::string("cadexa ") + CADEXA_PROJECT_VERSION + "\n",
                      ""},
        ArgumentsCase{"help_names_the_settings_file", {"--help"}, 0, "{folder}/settings.ini\n", ""},
        ArgumentsCase{"help_names_the_sound_folder", {"--help"}, 0, "{folder}/Sound\n", ""},
        ArgumentsCase{"unknown_option", {"--fullscreen"}, 2, "", "'--fullscreen'"},
        ArgumentsCase{"a_file_name", {"settings.ini"}, 2, "", "'settings.ini'"},
        ArgumentsCase{"a_second_argument", {"--version", "--help"}, 2, "", "'--help'"}),
    [](const testing::TestParamInfo<ArgumentsCase>& test) { return test.param.name; });

} // namespace
} // namespace e2e
