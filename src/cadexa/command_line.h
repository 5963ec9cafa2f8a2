#pragma once
// The command line: the game plays when it is given no argument. --help and --version print and
// end the program; anything else is refused with one line naming it. Relies on the file
// locations for what --help shows. Touches no file: the caller decides what happens next.
#include "cadexa/file_locations.h"
#include "cadexa/optional_settings.h"

#include <span>
#include <string>
#include <vector>

namespace cadexa {

enum class CommandAction { Play, Help, Version, Refuse };

struct Command {
    CommandAction action = CommandAction::Play;
    std::string refused; // the argument that was not understood
};

// The arguments after the program's name.
Command ParseCommandLine(const std::vector<std::string>& arguments);

// Usage, the controls, the settings file in use with what each setting means, the optional
// settings when there are any, and the sound folders in lookup order.
std::string HelpText(const FileLocations& locations,
                     std::span<const OptionalSetting> optional = OPTIONAL_SETTINGS);
// "cadexa 1.0.0" and a line end.
std::string VersionText();
// One line, without its end, naming the argument that was not understood.
std::string RefusalText(const Command& command);

} // namespace cadexa
