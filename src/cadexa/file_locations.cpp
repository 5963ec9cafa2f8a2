/*
 * Turns the environment, the executable's folder and the compiled-in install folders into the
 * paths the game reads and writes. CurrentLocationInputs gathers these facts into one value,
 * ResolveFileLocations derives the paths from it, and FindSoundFolder and PrepareSettingsFolder
 * then work on that result. Resolving looks at the disk but creates nothing; folders are made only
 * in PrepareFolderOf. No state is kept between calls, and an empty path stands for a place that
 * could not be determined.
 */
#include "cadexa/file_locations.h"

#include "cadexa/install_config.h"
#include "cadexa/records_file.h"
#include "cadexa/settings.h"
#include "platform/app/app.h"
#include "platform/files/own_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cadexa {
namespace {

namespace fs = std::filesystem;

constexpr char APP_FOLDER[] = "cadexa";
constexpr char SOUND_FOLDER[] = "Sound";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A user without an account entry gives a zero result with `found` left null, so both are checked.
// The entry's strings lie in `buffer`, so the home is copied into the returned string before the
// buffer goes.
std::string AccountHome() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return "";
    return found->pw_dir ? found->pw_dir : "";
}

// An XDG folder as its variable names it, else the home's fallback; relative paths count as
// unset, as the XDG base directory rules ask. Empty when neither gives an absolute folder.
fs::path UserFolder(const std::string& variable, const std::string& home,
                    const char* homeFallback) {
    if (fs::path(variable).is_absolute()) return variable;
    if (fs::path(home).is_absolute()) return fs::path(home) / homeFallback;
    return {};
}

// Links are not followed, so a dangling link counts as existing: a settings file linked to nowhere
// still makes the copy portable, and PrepareFolderOf does not try to make a folder over such a
// link.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Compares the folders themselves, not their spelling, so a path through a symbolic link still
// matches. An error, as when a folder does not exist, counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

} // namespace

LocationEnvironment ReadLocationEnvironment() {
    LocationEnvironment environment;
    environment.home = Variable("HOME");
    // An empty HOME counts as unset. A relative one is kept, not replaced by the account's home;
    // UserFolder turns it down later.
    if (environment.home.empty()) environment.home = AccountHome();
    environment.configHome = Variable("XDG_CONFIG_HOME");
    environment.dataHome = Variable("XDG_DATA_HOME");
    environment.stateHome = Variable("XDG_STATE_HOME");
    return environment;
}

LocationInputs CurrentLocationInputs() {
    LocationInputs inputs;
    inputs.executableFolder = platform::ExecutableFolder();
    inputs.installedBinFolder = INSTALLED_BIN_FOLDER;
    inputs.installedDataFolder = INSTALLED_DATA_FOLDER;
    inputs.environment = ReadLocationEnvironment();
    inputs.canWriteIn = [](const fs::path& folder) {
        // Making a file in a folder takes search permission as well as write permission.
        return access(folder.c_str(), W_OK | X_OK) == 0;
    };
    return inputs;
}

FileLocations ResolveFileLocations(const LocationInputs& inputs) {
    const LocationEnvironment& environment = inputs.environment;
    FileLocations locations;
    // Only a relative name when the executable's folder is unknown; the absolute-path test below
    // comes first, so it is then never looked up.
    const fs::path beside = inputs.executableFolder / platform::ToBytes(SETTINGS_FILE);
    // Without its executable's folder (replaced during an upgrade, no /proc) the game cannot be
    // a portable copy: any folder it guessed would hold another program's files. The superuser
    // may write into the installed folder too; an installed game still keeps its settings out.
    locations.portable =
        inputs.executableFolder.is_absolute() &&
        (Exists(beside) || (inputs.canWriteIn(inputs.executableFolder) &&
                            !SameFolder(inputs.executableFolder, inputs.installedBinFolder)));
    // With XDG_CONFIG_HOME unset and HOME "/home/player" this is "/home/player/.config", and the
    // settings go into its "cadexa" folder.
    const fs::path configHome = UserFolder(environment.configHome, environment.home, ".config");
    if (locations.portable) {
        locations.settingsFile = beside;
    } else if (!configHome.empty()) {
        locations.settingsFile = configHome / APP_FOLDER / platform::ToBytes(SETTINGS_FILE);
    } else {
        locations.noSettingsFile =
            platform::ToBytes(SETTINGS_FILE) + ": no folder for it, as HOME (\"" +
            environment.home +
            "\") is no absolute path and XDG_CONFIG_HOME names none; the defaults apply and "
            "nothing is written";
    }

    const fs::path stateHome = UserFolder(environment.stateHome, environment.home, ".local/state");
    if (locations.portable)
        locations.recordsFile = inputs.executableFolder / platform::ToBytes(RECORDS_FILE);
    else if (!stateHome.empty())
        locations.recordsFile = stateHome / APP_FOLDER / platform::ToBytes(RECORDS_FILE);

    if (!locations.settingsFile.empty())
        locations.soundFolders.push_back(locations.settingsFile.parent_path() / SOUND_FOLDER);
    const fs::path dataHome = UserFolder(environment.dataHome, environment.home, ".local/share");
    if (!dataHome.empty()) locations.soundFolders.push_back(dataHome / APP_FOLDER / SOUND_FOLDER);
    // Added last and without a condition, so the list is never empty and the user's own sounds win
    // over the installed ones.
    locations.soundFolders.push_back(inputs.installedDataFolder / SOUND_FOLDER);
    return locations;
}

fs::path FindSoundFolder(const FileLocations& locations) {
    for (const fs::path& folder : locations.soundFolders) {
        std::error_code error;
        // Missing folders and plain files are skipped without a message.
        if (!fs::is_directory(folder, error)) continue;
        // What another user may change is no more the player's sounds than their settings.
        const std::string why = platform::WhyOthersCanChangeFolder(folder);
        if (why.empty()) return folder;
        std::fprintf(stderr,
                     "Cadexa does not take its sounds from %s, which %s; it looks further\n",
                     folder.c_str(), why.c_str());
    }
    // One that does not exist leaves the game silent, as does none at all.
    for (const fs::path& folder : locations.soundFolders)
        if (!Exists(folder)) return folder;
    return {};
}

bool PrepareSettingsFolder(const FileLocations& locations) {
    return PrepareFolderOf(locations.settingsFile, "settings file");
}

bool PrepareFolderOf(const fs::path& file, const char* what) {
    const fs::path folder = file.parent_path();
    std::vector<fs::path> missing;
    // Climbs to the nearest thing that exists, deepest folder first: if "/home/player/.config" is
    // missing, `missing` holds ".config/cadexa" and then ".config", so the next loop runs
    // backwards to make parents first.
    for (fs::path path = folder; !Exists(path); path = path.parent_path()) {
        missing.push_back(path);
        // The root and the empty path are their own parents; without this the climb would never
        // end.
        if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
        // Another process may have made the folder since the climb, so EEXIST is no failure here.
        if (mkdir(path->c_str(), 0700) == 0 || errno == EEXIST) continue;
        std::fprintf(stderr, "Cadexa cannot make the folder of its %s %s: %s\n", what, file.c_str(),
                     std::strerror(errno));
        return false;
    }
    std::error_code error;
    // Both the climb and EEXIST accept anything under that name, even a plain file, so only this
    // check settles that it is a folder.
    if (fs::is_directory(folder, error)) return true;
    std::fprintf(stderr, "Cadexa cannot keep its %s %s: %s is not a folder\n", what, file.c_str(),
                 folder.c_str());
    return false;
}

} // namespace cadexa
