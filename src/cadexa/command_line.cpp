#include "cadexa/command_line.h"

#include "cadexa/install_config.h"

namespace cadexa {
namespace {

// Printable ASCII as it is, a backslash doubled, every other byte as \xHH: an argument must not
// move the terminal's cursor, change its colours or hide the rest of the line.
std::string Escaped(const std::string& argument) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\')
            text += "\\\\";
        else if (byte >= 0x20 && byte < 0x7f)
            text += c;
        else
            text += {'\\', 'x', HEX[byte >> 4], HEX[byte & 0xf]};
    }
    return text;
}

} // namespace

Command ParseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    if (first != "--help" && first != "--version") return {CommandAction::Refuse, first};
    // Either option stands alone, so a second argument is refused rather than ignored.
    if (arguments.size() > 1) return {CommandAction::Refuse, arguments[1]};
    return {first == "--help" ? CommandAction::Help : CommandAction::Version, {}};
}

std::string HelpText(const FileLocations& locations) {
    std::string text = "Usage: cadexa [--help | --version]\n"
                       "A game for memorising a long sequence of characters, by default the\n"
                       "digits of pi, on an on-screen numeric keypad. Started without an\n"
                       "argument, it opens its window and plays.\n"
                       "\n"
                       "  --help     print this help and end\n"
                       "  --version  print the version and end\n"
                       "\n"
                       "Settings file (" +
                       std::string(locations.portable ? "portable" : "per user") + "):\n  " +
                       locations.settingsFile.string() +
                       "\nDigit sounds, the first of these folders that exists:\n";
    for (const auto& folder : locations.soundFolders)
        text += "  " + folder.string() + "\n";
    return text;
}

std::string VersionText() {
    return std::string("cadexa ") + VERSION + "\n";
}

std::string RefusalText(const Command& command) {
    return "cadexa: unknown argument '" + Escaped(command.refused) + "' (try cadexa --help)";
}

} // namespace cadexa
