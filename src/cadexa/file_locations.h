#pragma once
// Where the game's files live. A portable copy, the build folder among them, keeps settings.ini
// beside its executable: when that file already exists there, or when the folder is writable and
// is not the folder the game was installed to. An installed game keeps it in the user's
// configuration folder instead. The digit sounds are looked for beside the settings file, then
// in the user's data folder, then in the installed data folder. The coach's records are kept
// beside the settings file in a portable copy, and in the user's state folder otherwise.
// Without a known executable folder there is no portable copy; without an absolute home or
// configuration folder an installed game has no settings file at all, and plays with defaults.
// The environment is read in one place, ReadLocationEnvironment; the rest takes it as a value,
// so tests give it a home of their own. Reading and writing the settings file are not done here.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cadexa {

// Empty where the environment says nothing.
struct LocationEnvironment {
    std::string home;           // HOME, else the home folder of the user's account
    std::string configHome;     // XDG_CONFIG_HOME
    std::string dataHome;       // XDG_DATA_HOME
    std::string stateHome = {}; // XDG_STATE_HOME
};

LocationEnvironment ReadLocationEnvironment();

struct LocationInputs {
    std::filesystem::path executableFolder;
    std::filesystem::path installedBinFolder;  // where the install rules put the executable
    std::filesystem::path installedDataFolder; // where they put the game's data
    LocationEnvironment environment;
    // Whether a new file can be made in the folder. Given, not probed here, because the
    // superuser may write everywhere and tests run as the superuser too.
    std::function<bool(const std::filesystem::path&)> canWriteIn;
};

// The running program's inputs: its executable's folder, the folders compiled in by the
// build, the environment, and access(2) for writability.
LocationInputs CurrentLocationInputs();

struct FileLocations {
    bool portable = true;
    std::filesystem::path settingsFile;              // empty when there is none
    std::vector<std::filesystem::path> soundFolders; // in lookup order
    std::string noSettingsFile = {};        // without a settings file: the line that says why
    std::filesystem::path recordsFile = {}; // the coach's records; empty when there are none
};

FileLocations ResolveFileLocations(const LocationInputs& inputs);

// The first sound folder that exists and that no one but the player and root may change (as for
// the settings, own_files.h), with one line on stderr for each one passed over for that. When
// there is none, the first one named that does not exist, or an empty path when every one is
// passed over: either leaves the game silent.
std::filesystem::path FindSoundFolder(const FileLocations& locations);

// Makes the settings file's folder, and any missing parent, with mode 0700. On failure one line
// on stderr names the settings file and the cause, and the result is false; the game then runs
// with what it reads, as with any settings file it cannot write.
bool PrepareSettingsFolder(const FileLocations& locations);
// The same for any of the game's own files, named in the line as `what` ("records file").
bool PrepareFolderOf(const std::filesystem::path& file, const char* what);

} // namespace cadexa
