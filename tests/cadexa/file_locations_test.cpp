/*
 * Checks where the game puts its settings, records and sounds, and how the settings folder is
 * made. Each test builds a small machine in a temporary folder, turns the case's relative paths
 * into real ones there, and compares the answer of ResolveFileLocations, FindSoundFolder or
 * PrepareSettingsFolder with the paths expected. Write access, the installed folders and the
 * environment are passed in as LocationInputs, so the cases need neither a real installation nor
 * changed variables. The current folder is the one piece of process state a test changes, and its
 * fixture puts it back.
 */
#include "cadexa/file_locations.h"
#include "cadexa/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace cadexa {
namespace {

namespace fs = std::filesystem;

// A machine in a temporary folder: the executable's folder "exe", a home "home", the installed
// data folder "share/cadexa". Paths in the cases are relative to it; an environment value that
// starts with '/' is taken inside it, any other is given as it is written.
class Machine {
  public:
    // Only the executable's folder exists at first. At() merely names paths, so a test that needs
    // another folder has to create it.
    Machine() { fs::create_directories(folder.Path() / "exe"); }

    // An empty path stays empty instead of becoming the root, so a case can write "" for "no file"
    // and compare it directly with the result.
    fs::path At(const std::string& path) const { return path.empty() ? fs::path() : root() / path; }
    // The leading '/' is cut off because joining an absolute path to the root would replace the
    // root. "/home" becomes the root followed by "home", while "config" stays relative and ""
    // stays empty.
    std::string Variable(const std::string& value) const {
        return value.starts_with('/') ? (root() / value.substr(1)).string() : value;
    }

    LocationInputs Inputs(bool writable, bool installedHere) const {
        LocationInputs inputs;
        inputs.executableFolder = At("exe");
        // Naming "exe" as the installed folder is what makes this copy the installed one; with
        // "usr/bin" the two differ and the executable counts as a separate copy.
        inputs.installedBinFolder = At(installedHere ? "exe" : "usr/bin");
        inputs.installedDataFolder = At("share/cadexa");
        // The function holds a pointer to this Machine, so the inputs must not be used after it is
        // gone. The flag applies to the executable's folder alone; for other paths, an empty one
        // included, the answer is yes.
        inputs.canWriteIn = [this, writable](const fs::path& path) {
            return path == At("exe") ? writable : true;
        };
        return inputs;
    }

    testing_support::TempFolder folder;

  private:
    const fs::path& root() const { return folder.Path(); }
};

struct LocationCase {
    const char* name;
    bool writable;      // the executable's folder
    bool installedHere; // the executable's folder is the installed one
    bool settingsBeside;
    // Values as Variable() takes them: with a leading '/' they are absolute inside the machine,
    // without one they stay relative.
    LocationEnvironment environment;
    bool portable;
    std::string settingsFile;
    std::vector<std::string> soundFolders;
};

void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.name;
}

class ResolveLocations : public testing::TestWithParam<LocationCase> {};

TEST_P(ResolveLocations, PlacesTheSettingsFileAndOrdersTheSoundFolders) {
    const LocationCase& c = GetParam();
    Machine machine;
    // The file has to exist before the locations are resolved, since its presence alone makes a
    // read-only or an installed copy portable.
    if (c.settingsBeside) machine.folder.Write("exe/settings.ini", "[Game]\n");
    LocationInputs inputs = machine.Inputs(c.writable, c.installedHere);
    // The values go in the order home, config, data. The state folder, which comes fourth, is left
    // out because these cases do not look at the records.
    inputs.environment = {machine.Variable(c.environment.home),
                          machine.Variable(c.environment.configHome),
                          machine.Variable(c.environment.dataHome)};

    const FileLocations locations = ResolveFileLocations(inputs);

    EXPECT_EQ(locations.portable, c.portable);
    EXPECT_EQ(locations.settingsFile, machine.At(c.settingsFile));
    // The whole list is compared, so the order counts as well: the folder beside the settings,
    // then the user's data folder, then the installed one.
    std::vector<fs::path> expected;
    for (const std::string& folder : c.soundFolders)
        expected.push_back(machine.At(folder));
    EXPECT_EQ(locations.soundFolders, expected);
    // Deciding is not making: nothing is created on the way.
    EXPECT_FALSE(fs::exists(machine.At("home/.config")));
}

// A settings file beside the executable decides first; without one, the copy is portable if its
// folder is writable and not the installed one. Otherwise the settings go to the config folder,
// which is "/xdg/config" if given and absolute, and home/.config if it is empty or relative. With
// no home and no data folder the user's sound folder drops out of the list, which leaves two
// entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveLocations,
    testing::Values(
        LocationCase{"AWritableFolderIsPortable",
                     true,
                     false,
                     false,
                     {"/home", "", ""},
                     true,
                     "exe/settings.ini",
                     {"exe/Sound", "home/.local/share/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{"AnExistingFileBesideAReadOnlyExecutableIsPortable",
                     false,
                     false,
                     true,
                     {"/home", "", ""},
                     true,
                     "exe/settings.ini",
                     {"exe/Sound", "home/.local/share/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{
            "AReadOnlyFolderSendsTheSettingsToTheHome",
            false,
            false,
            false,
            {"/home", "", ""},
            false,
            "home/.config/cadexa/settings.ini",
            {"home/.config/cadexa/Sound", "home/.local/share/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{"TheXdgFoldersWinOverTheHome",
                     false,
                     false,
                     false,
                     {"/home", "/xdg/config", "/xdg/data"},
                     false,
                     "xdg/config/cadexa/settings.ini",
                     {"xdg/config/cadexa/Sound", "xdg/data/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{
            "RelativeXdgFoldersAreIgnored",
            false,
            false,
            false,
            {"/home", "config", "data"},
            false,
            "home/.config/cadexa/settings.ini",
            {"home/.config/cadexa/Sound", "home/.local/share/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{
            "TheInstalledFolderIsNotPortableEvenWhenWritable",
            true,
            true,
            false,
            {"/home", "", ""},
            false,
            "home/.config/cadexa/settings.ini",
            {"home/.config/cadexa/Sound", "home/.local/share/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{"AFileAlreadyBesideTheInstalledExecutableIsKept",
                     true,
                     true,
                     true,
                     {"/home", "", ""},
                     true,
                     "exe/settings.ini",
                     {"exe/Sound", "home/.local/share/cadexa/Sound", "share/cadexa/Sound"}},
        LocationCase{"WithoutAnyHomeAPortableCopyNeedsNone",
                     true,
                     false,
                     false,
                     {"", "", ""},
                     true,
                     "exe/settings.ini",
                     {"exe/Sound", "share/cadexa/Sound"}}),
    [](const testing::TestParamInfo<LocationCase>& test) { return std::string(test.param.name); });

// The coach's records: beside the settings in a portable copy, in the user's state folder
// otherwise, or nowhere without an absolute one.
struct RecordsCase {
    const char* name;
    bool writable;
    std::string home;
    std::string stateHome;
    std::string recordsFile; // empty: none
};

class RecordsLocation : public testing::TestWithParam<RecordsCase> {};

TEST_P(RecordsLocation, FollowsThePortableCopyOrTheStateFolder) {
    const RecordsCase& c = GetParam();
    Machine machine;
    LocationInputs inputs = machine.Inputs(c.writable, false);
    // The config and data folders are empty here; the fourth value is the state folder.
    inputs.environment = {machine.Variable(c.home), "", "", machine.Variable(c.stateHome)};
    EXPECT_EQ(ResolveFileLocations(inputs).recordsFile, machine.At(c.recordsFile));
}

// The portable case also sets a usable state folder, to show that the place beside the settings
// wins. An absolute state folder comes before home/.local/state, and a relative one counts as not
// set.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsLocation,
    testing::Values(RecordsCase{"PortableBesideTheSettings", true, "/home", "/state",
                                "exe/records.ini"},
                    RecordsCase{"InstalledInTheHomesStateFolder", false, "/home", "",
                                "home/.local/state/cadexa/records.ini"},
                    RecordsCase{"InstalledInXdgStateHome", false, "/home", "/state",
                                "state/cadexa/records.ini"},
                    RecordsCase{"ARelativeStateHomeIsIgnored", false, "/home", "state",
                                "home/.local/state/cadexa/records.ini"},
                    RecordsCase{"NoAbsoluteFolderGivesNone", false, "home", "state", ""}),
    [](const testing::TestParamInfo<RecordsCase>& test) { return std::string(test.param.name); });

// Where the settings cannot go: an executable whose folder is unknown is no portable copy, and
// an installed game without an absolute home has no settings file, not even beside itself.
struct NoPlaceCase {
    const char* name;
    // When false, the executable's folder is passed as an empty path.
    bool executableKnown;
    bool installedHere;
    LocationEnvironment environment;
    std::string settingsFile; // empty: none
    std::vector<std::string> soundFolders;
};

void PrintTo(const NoPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

// The current folder belongs to the whole process, so without the reset later tests would start in
// this case's folder. TearDown also runs when an assertion has ended the test early.
class NoPlaceForSettings : public testing::TestWithParam<NoPlaceCase> {
  protected:
    void TearDown() override { fs::current_path(startFolder_); }

  private:
    // Read when the fixture is constructed, which is before the test body changes the folder.
    fs::path startFolder_ = fs::current_path();
};

TEST_P(NoPlaceForSettings, IsNeverTheCurrentNorTheInstalledFolder) {
    const NoPlaceCase& c = GetParam();
    Machine machine;
    // Another program's settings file where the game is started.
    fs::create_directories(machine.At("elsewhere"));
    machine.folder.Write("elsewhere/settings.ini", "[Theirs]\n");
    // An empty executable folder joined with "settings.ini" gives a relative path, which would
    // find the other program's file here. Starting in this folder makes such a mix-up visible.
    fs::current_path(machine.At("elsewhere"));
    // Writing is allowed everywhere, so a refusal has to come from the folder being unknown or the
    // installed one, not from missing rights.
    LocationInputs inputs = machine.Inputs(true, c.installedHere);
    if (!c.executableKnown) inputs.executableFolder.clear();
    inputs.environment = {machine.Variable(c.environment.home),
                          machine.Variable(c.environment.configHome),
                          machine.Variable(c.environment.dataHome)};

    const FileLocations locations = ResolveFileLocations(inputs);

    EXPECT_FALSE(locations.portable);
    EXPECT_EQ(locations.settingsFile, machine.At(c.settingsFile));
    std::vector<fs::path> expected;
    for (const std::string& folder : c.soundFolders)
        expected.push_back(machine.At(folder));
    EXPECT_EQ(locations.soundFolders, expected);
    if (c.settingsFile.empty()) {
        // The message quotes HOME as the case gives it, for example HOME ("home") or HOME ("").
        // The raw value can be used because the cases without a settings file have an empty or
        // relative home, which Variable() leaves unchanged.
        EXPECT_NE(locations.noSettingsFile.find("HOME (\"" + c.environment.home + "\")"),
                  std::string::npos)
            << locations.noSettingsFile;
        EXPECT_NE(locations.noSettingsFile.find("nothing is written"), std::string::npos);
    } else {
        EXPECT_EQ(locations.noSettingsFile, "");
    }
}

// The settings and sound folders are decided separately: with "/data" absolute, the user's sounds
// keep their folder even though there is no settings file. In the reverse case, "/config" alone
// gives a settings file and the sounds beside it, but no user data folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoPlaceForSettings,
    testing::Values(NoPlaceCase{"AnUnknownExecutableFolderIsNoPortableCopy",
                                false,
                                false,
                                {"/home", "", ""},
                                "home/.config/cadexa/settings.ini",
                                {"home/.config/cadexa/Sound", "home/.local/share/cadexa/Sound",
                                 "share/cadexa/Sound"}},
                    NoPlaceCase{"ARelativeHomeGivesNoSettingsFile",
                                true,
                                true,
                                {"home", "", ""},
                                "",
                                {"share/cadexa/Sound"}},
                    NoPlaceCase{"ARelativeHomeAndConfigFolderGiveNoSettingsFile",
                                true,
                                true,
                                {"home", "config", "/data"},
                                "",
                                {"data/cadexa/Sound", "share/cadexa/Sound"}},
                    NoPlaceCase{"AnAbsoluteConfigFolderServesWithoutAHome",
                                true,
                                true,
                                {"", "/config", ""},
                                "config/cadexa/settings.ini",
                                {"config/cadexa/Sound", "share/cadexa/Sound"}},
                    NoPlaceCase{"NoHomeAndNoExecutableFolderGiveNoSettingsFile",
                                false,
                                false,
                                {"", "", ""},
                                "",
                                {"share/cadexa/Sound"}}),
    [](const testing::TestParamInfo<NoPlaceCase>& test) { return std::string(test.param.name); });

struct SoundFolderCase {
    const char* name;
    std::vector<std::string> existing;
    std::string found;
};

void PrintTo(const SoundFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class FindSound : public testing::TestWithParam<SoundFolderCase> {};

TEST_P(FindSound, TakesTheFirstFolderThatExists) {
    Machine machine;
    for (const std::string& folder : GetParam().existing)
        fs::create_directories(machine.At(folder));
    // The three candidates stay the same in each case; what differs is which of them exist on
    // disk.
    const FileLocations locations{
        false,
        machine.At("config/settings.ini"),
        {machine.At("config/Sound"), machine.At("data/Sound"), machine.At("share/Sound")}};
    EXPECT_EQ(FindSoundFolder(locations), machine.At(GetParam().found));
}

// When none exists the first candidate is returned all the same, so a caller cannot take the
// result as proof that the folder is there.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSound,
    testing::Values(SoundFolderCase{"BesideTheSettingsFirst",
                                    {"config/Sound", "data/Sound", "share/Sound"},
                                    "config/Sound"},
                    SoundFolderCase{"AUserVoicePackBeforeTheInstalledOne",
                                    {"data/Sound", "share/Sound"},
                                    "data/Sound"},
                    SoundFolderCase{"TheInstalledSoundsLast", {"share/Sound"}, "share/Sound"},
                    SoundFolderCase{"NoneExistsGivesTheFirst", {}, "config/Sound"}),
    [](const testing::TestParamInfo<SoundFolderCase>& test) {
        return std::string(test.param.name);
    });

mode_t ModeOf(const fs::path& path) {
    // The struct is zeroed so that a failed stat gives mode 0, which matches none of the modes
    // expected below. The word "struct" is needed because a function has the same name.
    struct stat info {};
    stat(path.c_str(), &info);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits,
    // so a folder made with 0700 compares equal to 0700.
    return info.st_mode & 07777;
}

TEST(PrepareSettingsFolder, MakesEveryMissingFolderPrivate) {
    Machine machine;
    // The home exists beforehand, so the two folders below it are the ones to be made. Both are
    // checked, because a parent left open to others would not show in the mode of the last folder.
    fs::create_directories(machine.At("home"));
    const FileLocations locations{false, machine.At("home/.config/cadexa/settings.ini"), {}};

    EXPECT_TRUE(PrepareSettingsFolder(locations));
    EXPECT_EQ(ModeOf(machine.At("home/.config")), 0700u);
    EXPECT_EQ(ModeOf(machine.At("home/.config/cadexa")), 0700u);
    // Preparing makes the folder only; the settings file itself is not created.
    EXPECT_FALSE(fs::exists(locations.settingsFile));
}

TEST(PrepareSettingsFolder, LeavesAnExistingFolderAsItIs) {
    Machine machine;
    fs::create_directories(machine.At("home/.config/cadexa"));
    // The mode is set explicitly because the one create_directories leaves depends on the umask.
    // As 0755 differs from the 0700 given to new folders, a tightened mode would show.
    fs::permissions(machine.At("home/.config/cadexa"), fs::perms(0755));
    const FileLocations locations{false, machine.At("home/.config/cadexa/settings.ini"), {}};

    EXPECT_TRUE(PrepareSettingsFolder(locations));
    EXPECT_EQ(ModeOf(machine.At("home/.config/cadexa")), 0755u);
}

// A file where a folder belongs, at the settings folder itself or above it.
class SettingsFolderBlocked : public testing::TestWithParam<const char*> {};

TEST_P(SettingsFolderBlocked, FailsWithOneLineNamingTheSettingsFile) {
    Machine machine;
    // Only the folders above the blocking file are made, so the file can take the place of a
    // folder.
    fs::create_directories(machine.At(GetParam()).parent_path());
    machine.folder.Write(GetParam(), "not a folder");
    const FileLocations locations{false, machine.At("home/.config/cadexa/settings.ini"), {}};

    // No fatal assertion may stand between this and GetCapturedStderr(), or the capture would stay
    // open for the tests that follow.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareSettingsFolder(locations));
    const std::string message = testing::internal::GetCapturedStderr();

    EXPECT_NE(message.find(locations.settingsFile.string()), std::string::npos) << message;
    // The first line break is also the last character, so the message is exactly one line. An
    // empty message would pass this as well, since npos equals size() - 1 for size 0, but the
    // check for the file name rules that out.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_EQ(machine.folder.Read(GetParam()), "not a folder");
}

// The first case blocks the settings folder itself, the second its parent, so that the folder
// cannot be made below it.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFolderBlocked,
                         testing::Values("home/.config/cadexa", "home/.config"));

} // namespace
} // namespace cadexa
