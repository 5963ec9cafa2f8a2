/*
 * Decides what the program's arguments ask for and composes the texts that answer them.
 * ParseCommandLine yields a Command; HelpText, VersionText and RefusalText only build strings,
 * leaving the printing to the caller. The help is laid out by AppendRow for two-column rows and
 * AppendWrapped for running text, and its rows come from the shared tables of controls and
 * settings.
 */
#include "cadexa/command_line.h"

#include "cadexa/install_config.h"
#include "cadexa/player_guide.h"
#include "platform/text.h"

#include <string_view>

namespace cadexa {

// Expects the arguments without the program's own name, which would otherwise be refused as
// unknown. A refusal carries the offending argument for RefusalText to quote.
Command ParseCommandLine(const std::vector<std::string>& arguments) {
    // Must come first, because front() on an empty vector is undefined.
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    if (first != "--help" && first != "--version") return {CommandAction::Refuse, first};
    // Either option stands alone, so a second argument is refused rather than ignored.
    if (arguments.size() > 1) return {CommandAction::Refuse, arguments[1]};
    return {first == "--help" ? CommandAction::Help : CommandAction::Version, {}};
}

namespace {

constexpr size_t LINE_WIDTH = 79;
constexpr size_t INDENT = 2;
// Where the text beside a control, or beside a setting's key=default, begins.
constexpr size_t CONTROL_COLUMN = 42;
// Counted from behind INDENT, so the meaning of a setting starts after 22 columns.
constexpr size_t SETTING_COLUMN = 20;

std::string Bytes(const char16_t* text) {
    return platform::ToBytes(platform::Text(text));
}

// The words of `text` in lines of at most LINE_WIDTH columns, each after `column` spaces; the
// first line goes on from where `text` is appended, already at that column.
void AppendWrapped(std::string& out, std::string_view text, size_t column) {
    // Starts at the column rather than 0 because the caller has already filled the line that far.
    size_t used = column;
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        // The test for npos is needed: npos + 1 wraps to 0, and the loop would take the last word
        // again for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The 1 is the blank before the word. With 70 columns used, a word of 8 ends at 79 and
        // stays, while one of 9 moves down. The first word is never moved, so a word too long for
        // the width overruns it instead of leaving an empty line.
        if (!first && used + 1 + word.size() > LINE_WIDTH) {
            out += '\n';
            out.append(column, ' ');
            used = column;
        } else if (!first) {
            out += ' ';
            ++used;
        }
        out += word;
        used += word.size();
        first = false;
    }
    // Ends the line even for empty text, so the next row starts on a fresh one.
    out += '\n';
}

// A left column of `width` and the wrapped text beside it; a longer left column gets a line
// of its own.
void AppendRow(std::string& out, const std::string& left, std::string_view right, size_t width) {
    out.append(INDENT, ' ');
    out += left;
    // Keeps at least two blanks between the columns. For a width of 20, a left text of 18 stays
    // beside its meaning and one of 19 gets its own line; this also keeps the subtraction below
    // from going under zero.
    if (left.size() + 2 > width) {
        out += '\n';
        out.append(INDENT + width, ' ');
    } else {
        out.append(width - left.size(), ' ');
    }
    AppendWrapped(out, right, INDENT + width);
}

// Adds nothing at all for an empty list, so the help shows no heading without rows.
void AppendOptionalSettings(std::string& text, std::span<const OptionalSetting> optional) {
    if (optional.empty()) return;
    text += '\n';
    AppendWrapped(text,
                  "Optional settings are read when they are in the file, never added to it. A "
                  "value that is not accepted is said in one line, and the default is used.",
                  0);
    text += "Optional settings, [section] and key=default:\n";
    const char16_t* section = u"";
    for (const OptionalSetting& setting : optional) {
        // A heading is printed when the section differs from that of the row before, so settings
        // of one section must stand together in the table or its heading is repeated.
        if (!SameText(section, setting.section)) {
            section = setting.section;
            text += "  [" + Bytes(section) + "]\n";
        }
        AppendRow(text, Bytes(setting.key) + "=" + Bytes(setting.def),
                  std::string(setting.meaning) + " (" + setting.accepts + ")", SETTING_COLUMN);
    }
}

} // namespace

// The locations are printed as passed in, so the help shows the paths that apply to this start
// rather than fixed ones.
std::string HelpText(const FileLocations& locations, std::span<const OptionalSetting> optional) {
    std::string text = "Usage: cadexa [--help | --version]\n"
                       "A game for memorising a long sequence of characters, by default the\n"
                       "digits of pi, on an on-screen numeric keypad. Started without an\n"
                       "argument, it opens its window and plays.\n"
                       "\n"
                       "  --help     print this help and end\n"
                       "  --version  print the version and end\n"
                       "\n"
                       "Controls:\n";
    for (const GuideRow& control : CONTROLS)
        AppendRow(text, control.what, control.does, CONTROL_COLUMN);
    text += "\nSettings file (" + std::string(locations.portable ? "portable" : "per user") +
            "):\n  " + locations.settingsFile.string() + "\n";
    AppendWrapped(text,
                  "It is read at every start and written back once, with every missing key "
                  "filled in, before the window opens. A portable copy keeps settings.ini beside "
                  "its executable, when the file is there or the folder is writable and is not "
                  "the one the game was installed to; otherwise it is "
                  "$XDG_CONFIG_HOME/cadexa/settings.ini, by default "
                  "~/.config/cadexa/settings.ini.",
                  0);
    text += "\nSettings, [section] and key=default:\n";
    const char16_t* section = u"";
    // Defaults and meanings are paired by position alone, so both tables need the same order, and
    // a setting added to one needs its entry in the other.
    for (size_t i = 0; i < SETTING_DEFAULTS.size(); ++i) {
        const SettingDefault& setting = SETTING_DEFAULTS[i];
        if (!SameText(section, setting.section)) {
            section = setting.section;
            text += "  [" + Bytes(section) + "]\n";
        }
        AppendRow(text, Bytes(setting.key) + "=" + Bytes(setting.def), SETTING_MEANINGS[i].meaning,
                  SETTING_COLUMN);
    }
    AppendOptionalSettings(text, optional);
    text += "\nDigit sounds (0.ogg to 9.ogg and point.ogg), from the first of these folders\n"
            "that exists:\n";
    // Listed in the order given, which the heading above presents as the order of search.
    for (const auto& folder : locations.soundFolders)
        text += "  " + folder.string() + "\n";
    return text;
}

std::string VersionText() {
    return std::string("cadexa ") + VERSION + "\n";
}

// Has no line end, unlike the help and version texts, so the caller adds one if it needs it.
std::string RefusalText(const Command& command) {
    return "cadexa: unknown argument '" + platform::Printable(command.refused) +
           "' (try cadexa --help)";
}

} // namespace cadexa
