// The README's tables of the controls and the settings are the player guide's, the one that
// --help and the manual page print, so the three never tell a player different things. A table
// may go on with rows of its own after the guide's (settings of other sections).
#include "cadexa/player_guide.h"
#include "platform/text.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>

namespace cadexa {
namespace {

std::string ControlsTable() {
    std::string table = "| control | does |\n|---|---|\n";
    for (const GuideRow& row : CONTROLS)
        table += std::string("| ") + row.what + " | " + row.does + " |\n";
    return table;
}

std::string SettingsTable() {
    std::string table = "| section | key | default | meaning |\n|---|---|---|---|\n";
    for (size_t i = 0; i < SETTING_DEFAULTS.size(); ++i) {
        const SettingDefault& setting = SETTING_DEFAULTS[i];
        table += "| `" + platform::ToBytes(setting.section) + "` | `" +
                 platform::ToBytes(setting.key) + "` | `" + platform::ToBytes(setting.def) +
                 "` | " + SETTING_MEANINGS[i].meaning + " |\n";
    }
    return table;
}

struct TableCase {
    const char* name;
    std::string (*make)();
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadmeTable : public testing::TestWithParam<TableCase> {};

TEST_P(ReadmeTable, isThePlayerGuidesOwn) {
    std::ifstream in(std::string(CADEXA_ASSETS_DIR) + "/../README.md", std::ios::binary);
    ASSERT_TRUE(in) << "README.md cannot be read";
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string table = GetParam().make();

    EXPECT_NE(readme.find(table), std::string::npos)
        << "README.md should hold, as one block, the table src/cadexa/player_guide.h makes:\n"
        << table;
}

INSTANTIATE_TEST_SUITE_P(Tables, ReadmeTable,
                         testing::Values(TableCase{"controls", ControlsTable},
                                         TableCase{"settings", SettingsTable}),
                         [](const testing::TestParamInfo<TableCase>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
} // namespace cadexa
