// Makes the manual page from its template: the marker lines ".\" controls table" and
// ".\" settings table" become the tables that `cadexa --help` prints, so the two never differ;
// the optional settings follow the settings table when there are any.
// Usage: cadexa_man_page <template> <manual page>
#include "cadexa/optional_settings.h"
#include "cadexa/player_guide.h"
#include "platform/text.h"

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Text as roff shows it literally: backslashes and minus signs escaped, and a line that would
// start with a control character (. or ') kept as text.
std::string Roff(std::string_view text) {
    std::string out = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string Bytes(const char16_t* text) {
    return platform::ToBytes(platform::Text(text));
}

std::string ControlsTable() {
    std::string roff;
    for (const cadexa::GuideRow& control : cadexa::CONTROLS)
        roff += ".TP\n" + Roff(control.what) + "\n" + Roff(control.does) + ".\n";
    return roff;
}

std::string SettingsTable() {
    std::string roff;
    const char16_t* section = u"";
    for (size_t i = 0; i < cadexa::SETTING_DEFAULTS.size(); ++i) {
        const cadexa::SettingDefault& setting = cadexa::SETTING_DEFAULTS[i];
        if (!cadexa::SameText(section, setting.section)) {
            section = setting.section;
            roff += ".SS [" + Roff(Bytes(section)) + "]\n";
        }
        roff += ".TP\n.BR \"" + Roff(Bytes(setting.key)) + "\" = " + Roff(Bytes(setting.def)) +
                "\n" + Roff(cadexa::SETTING_MEANINGS[i].meaning) + ".\n";
    }
    return roff;
}

std::string OptionalSettingsTable() {
    if (cadexa::OPTIONAL_SETTINGS.empty()) return {};
    std::string roff =
        ".PP\nThe optional settings below are read when they are in the file but never "
        "added to it.\nA value that is not accepted is said in one line on the "
        "standard error, and the default is used.\n";
    const char16_t* section = u"";
    for (const cadexa::OptionalSetting& setting : cadexa::OPTIONAL_SETTINGS) {
        if (!cadexa::SameText(section, setting.section)) {
            section = setting.section;
            roff += ".SS [" + Roff(Bytes(section)) + "]\n";
        }
        roff += ".TP\n.BR \"" + Roff(Bytes(setting.key)) + "\" = " + Roff(Bytes(setting.def)) +
                "\n" + Roff(setting.meaning) + " (" + Roff(setting.accepts) + ").\n";
    }
    return roff;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cadexa_man_page <template> <manual page>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cadexa_man_page: " << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string page;
    int tables = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == ".\\\" controls table") {
            page += ControlsTable();
            ++tables;
        } else if (line == ".\\\" settings table") {
            page += SettingsTable() + OptionalSettingsTable();
            ++tables;
        } else {
            page += line + "\n";
        }
    }
    if (tables != 2) {
        std::cerr << "cadexa_man_page: " << argv[1] << ": the two table markers are not there\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "cadexa_man_page: " << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
