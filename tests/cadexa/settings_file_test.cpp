// What start-up does to a settings file it cannot take in whole: it never loses the user's bytes.
// A file it stops reading in, or that holds something the rewrite would drop, is kept as
// settings.ini.bak before it is rewritten; a file it cannot read, or that is no regular file or
// is too large, is left untouched; a save killed half-way leaves no litter at the next start.
#include "cadexa/settings.h"
#include "cadexa/temp_folder.h"
#include "support/child.h"
#include "support/first_run_settings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace cadexa {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Names = std::vector<std::string>;

const std::string SETTINGS_SECTION =
    "[Settings]\r\nFullscreen=0\r\nHeight=400\r\n"
    "Preview Time=40\r\nSound Volume=100\r\nWidth=500\r\nX=5\r\n\r\n";

// A Game section holding these lines, as the writer writes it.
std::string Game(const std::string& lines) {
    return "[Game]\r\n" + lines + "\r\n";
}

const std::string& FIRST_RUN_FILE = testing_support::FirstRunSettings();

// The lines start-up wrote to stderr, each without its line end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class SettingsFile : public testing::Test {
  protected:
    // Runs the start-up on the folder's settings.ini and returns what it said on stderr.
    std::vector<std::string> StartUp(GameSettings* settings = nullptr) {
        testing::internal::CaptureStderr();
        const GameSettings read = LoadSettingsFile(Path());
        if (settings) *settings = read;
        return Lines(testing::internal::GetCapturedStderr());
    }
    Text Path() const { return folder.TextPathOf("settings.ini"); }
    Names Entries() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder folder;
};

// The coach's keys are read from their own section and kept through the rewrite; a refused one
// is said once, with the file, and the rest of the file is used as it stands.
TEST_F(SettingsFile, KeepsTheCoachSectionAndSaysWhichValueItRefused) {
    const std::string coach = "[Coach]\r\nGroup=4x\r\nShow Miss=1\r\n\r\n";
    folder.Write("settings.ini", coach + FIRST_RUN_FILE);
    GameSettings settings;
    const std::vector<std::string> said = StartUp(&settings);

    EXPECT_EQ(folder.Read("settings.ini"), coach + FIRST_RUN_FILE);
    EXPECT_EQ(settings.optional.Value(OptionalSettingIndex(u"Coach", u"Show Miss")), u"1");
    EXPECT_EQ(settings.optional.Value(OptionalSettingIndex(u"Coach", u"Group")), u"0");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].ends_with(folder.PathOf("settings.ini") +
                                  ": [Coach] Group=\"4x\" is not 0 or more; the default 0 is used"))
        << said[0];
}

struct StopCase {
    const char* name;
    std::string file;
    std::string saved;
    const char* cause; // a word of the message's cause
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class PartlyReadFile : public SettingsFile, public testing::WithParamInterface<StopCase> {};

TEST_P(PartlyReadFile, IsKeptAsABackupBeforeItIsRewritten) {
    const StopCase& c = GetParam();
    folder.Write("settings.ini", c.file);
    ASSERT_EQ(chmod(folder.PathOf("settings.ini").c_str(), 0640), 0);
    const std::vector<std::string> said = StartUp();

    EXPECT_EQ(folder.Read("settings.ini"), c.saved);
    EXPECT_EQ(Entries(), (Names{"settings.ini", "settings.ini.bak"}));
    EXPECT_EQ(folder.Read("settings.ini.bak"), c.file);
    EXPECT_EQ(Mode(folder.Path() / "settings.ini.bak"), 0640u) << "as private as the original";
    ASSERT_EQ(said.size(), 1u);
    const std::string& line = said[0];
    EXPECT_NE(line.find(folder.PathOf("settings.ini") + ":"), std::string::npos) << line;
    EXPECT_NE(line.find(folder.PathOf("settings.ini.bak")), std::string::npos) << line;
    EXPECT_NE(line.find(c.cause), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartlyReadFile,
    testing::Values(StopCase{"Utf16Text",
                             "\xff\xfe[\0G\0a\0m\0e\0]\0\r\0\n\0S\0t\0a\0r\0t\0=\0"
                             "9\0\r\0\n\0"s,
                             FIRST_RUN_FILE, "zero byte"},
                    StopCase{"AKeyBeforeTheFirstSection", "Start=9\n[Game]\nString=h\n",
                             FIRST_RUN_FILE, "outside any section"},
                    StopCase{"OldMacLineEnds", "[Game]\rStart=9\rString=h\r", FIRST_RUN_FILE,
                             "outside any section"},
                    StopCase{"AKeyUnderAnEmptySectionName", "[Game]\nStart=9\n[]\nString=h\n",
                             Game("Start=9\r\nString=pi\r\n") + "[]\r\n\r\n" + SETTINGS_SECTION,
                             "outside any section"},
                    StopCase{"AZeroByteInALine", "[Game]\nStart=9\nString=h\0ello\n"s,
                             Game("Start=9\r\nString=h\r\nello=\r\n") + SETTINGS_SECTION,
                             "zero byte"},
                    StopCase{"AValueWithASecondEquals", "[Game]\nString=27=18\n",
                             Game("Start=3\r\nString=27\r\n") + SETTINGS_SECTION, "'='"},
                    StopCase{"AKeyThatLooksLikeASectionHeader", "[Game]\n[note=keep]=me\n",
                             Game("Start=3\r\nString=pi\r\n[note=keep]=\r\n") + SETTINGS_SECTION,
                             "'='"},
                    StopCase{"ALineWithAnUnclosedQuote", "[Game]\nString=\"my digits\nStart=9\n",
                             Game("Start=9\r\nString=pi\r\n") + SETTINGS_SECTION, "quote"}),
    [](const testing::TestParamInfo<StopCase>& test) { return std::string(test.param.name); });

TEST_F(SettingsFile, AByteOrderMarkIsNoPartOfTheFirstLine) {
    folder.Write("settings.ini", "\xef\xbb\xbf[Game]\r\nString=h\r\n");
    GameSettings settings;
    EXPECT_TRUE(StartUp(&settings).empty());
    EXPECT_EQ(settings.sequence, SequenceChoice::Planck);
    EXPECT_EQ(folder.Read("settings.ini"), Game("Start=3\r\nString=h\r\n") + SETTINGS_SECTION);
    EXPECT_EQ(Entries(), Names{"settings.ini"});
}

TEST_F(SettingsFile, AFileReadToItsEndIsRewrittenWithoutABackupOrAWord) {
    for (const std::string& file :
         {FIRST_RUN_FILE, "; mine\n[Game]\n  String = h ; note\nStart=5\nStart=6\n"s}) {
        folder.Write("settings.ini", file);
        EXPECT_TRUE(StartUp().empty()) << file;
        EXPECT_EQ(Entries(), Names{"settings.ini"}) << file;
    }
    EXPECT_EQ(folder.Read("settings.ini"), Game("Start=6\r\nString=h\r\n") + SETTINGS_SECTION);
}

struct AccessCase {
    const char* name;
    const char* section; // the file's [Access] lines
    KeypadLayout layout;
    int flashBlue;
    const char* said; // the problem stderr names, or "" for none
};

class AccessSection : public SettingsFile, public testing::WithParamInterface<AccessCase> {};

// The section is read but never completed: it stays as the player wrote it, and a value the game
// cannot use gets its default and one line naming the file, the key, the value and the default.
TEST_P(AccessSection, IsReadKeptAsWrittenAndABadValueIsNamed) {
    const AccessCase& c = GetParam();
    const std::string file = FIRST_RUN_FILE + c.section;
    folder.Write("settings.ini", file);
    GameSettings settings;
    const std::vector<std::string> said = StartUp(&settings);
    EXPECT_EQ(folder.Read("settings.ini"), file);
    const AccessChoices access = ConvertAccessChoices(
        settings.optional.Value(OptionalSettingIndex(u"Access", u"Flash Colour")),
        settings.optional.Value(OptionalSettingIndex(u"Access", u"Keypad Layout")));
    EXPECT_EQ(access.keypadLayout, c.layout);
    ASSERT_NE(access.flashColour, nullptr);
    EXPECT_EQ(access.flashColour->b, c.flashBlue);
    EXPECT_EQ(access.flashColour->a, 1.0f);
    if (*c.said == 0) {
        EXPECT_TRUE(said.empty()) << said.front();
    } else {
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(platform::ToBytes(Path()) + ": " + c.said), std::string::npos)
            << said[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AccessSection,
    testing::Values(
        AccessCase{"None", "", KeypadLayout::Calculator, 0, ""},
        AccessCase{"Both", "[Access]\r\nFlash Colour=#0072b2\r\nKeypad Layout=Phone\r\n\r\n",
                   KeypadLayout::Phone, 178, ""},
        AccessCase{"EmptyValues", "[Access]\r\nFlash Colour=\r\nKeypad Layout=\r\n\r\n",
                   KeypadLayout::Calculator, 0, ""},
        AccessCase{"ABadLayout", "[Access]\r\nFlash Colour=blue\r\nKeypad Layout=tablet\r\n\r\n",
                   KeypadLayout::Calculator, 255,
                   "[Access] Keypad Layout=\"tablet\" is not calculator or phone; the default "
                   "calculator is used"},
        AccessCase{"ABadColour", "[Access]\r\nFlash Colour=#12345\r\nKeypad Layout=phone\r\n\r\n",
                   KeypadLayout::Phone, 0,
                   "[Access] Flash Colour=\"#12345\" is not a colour name or #RRGGBB; the default "
                   "red is used"},
        // The section's name is exact, as every other section's is.
        AccessCase{"AnotherLetterCase", "[access]\r\nKeypad Layout=phone\r\n\r\n",
                   KeypadLayout::Calculator, 0, ""}),
    [](const auto& test) { return test.param.name; });

// Every regular file below the folder, by its path there, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        contents[fs::relative(entry.path(), folder)] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return contents;
}

// What is already at "settings.ini.bak" before start-up meets a partly read file.
struct BackupCase {
    const char* name;
    std::function<void(const testing_support::TempFolder&)> make;
    const char* keptAs;
};

void PrintTo(const BackupCase& c, std::ostream* os) {
    *os << c.name;
}

class EarlierBackup : public SettingsFile, public testing::WithParamInterface<BackupCase> {};

TEST_P(EarlierBackup, IsNeverReplacedNorFollowed) {
    const std::string partly = "k=v\n";
    folder.Write("settings.ini", partly);
    folder.Write("notes.txt", "the player's notes");
    GetParam().make(folder);
    const auto kind = [&](const char* name) {
        return fs::symlink_status(folder.Path() / name).type();
    };
    const fs::file_type before = kind("settings.ini.bak");
    const std::map<std::string, std::string> earlier = Contents(folder.Path());
    const std::vector<std::string> said = StartUp();

    EXPECT_EQ(folder.Read("settings.ini"), FIRST_RUN_FILE);
    EXPECT_EQ(kind("settings.ini.bak"), before);
    std::map<std::string, std::string> now = Contents(folder.Path());
    now.erase("settings.ini");
    now.erase(GetParam().keptAs);
    for (const auto& [name, bytes] : now)
        EXPECT_EQ(bytes, earlier.at(name)) << name;
    EXPECT_EQ(folder.Read("notes.txt"), "the player's notes");
    EXPECT_EQ(folder.Read(GetParam().keptAs), partly);
    EXPECT_EQ(kind(GetParam().keptAs), fs::file_type::regular);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("kept as " + folder.PathOf(GetParam().keptAs)), std::string::npos)
        << said[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarlierBackup,
    testing::Values(
        BackupCase{"ThePlayersOwnFile",
                   [](const auto& f) { f.Write("settings.ini.bak", "the player's own backup"); },
                   "settings.ini.bak.1"},
        BackupCase{"ALinkToAnotherFile",
                   [](const auto& f) {
                       fs::create_symlink(f.Path() / "notes.txt", f.Path() / "settings.ini.bak");
                   },
                   "settings.ini.bak.1"},
        BackupCase{"ALinkToNothing",
                   [](const auto& f) {
                       fs::create_symlink(f.Path() / "new.txt", f.Path() / "settings.ini.bak");
                   },
                   "settings.ini.bak.1"},
        BackupCase{"ADirectory",
                   [](const auto& f) { fs::create_directory(f.Path() / "settings.ini.bak"); },
                   "settings.ini.bak.1"},
        BackupCase{"TwoTaken",
                   [](const auto& f) {
                       f.Write("settings.ini.bak", "one");
                       f.Write("settings.ini.bak.1", "two");
                   },
                   "settings.ini.bak.2"},
        BackupCase{"TheSameBytesAlready",
                   [](const auto& f) { f.Write("settings.ini.bak", "k=v\n"); },
                   "settings.ini.bak"}),
    [](const testing::TestParamInfo<BackupCase>& test) { return std::string(test.param.name); });

TEST_F(SettingsFile, ABackupIsNoWiderThanTheOriginalWhateverTheUmask) {
    folder.Write("settings.ini", "k=v\n");
    ASSERT_EQ(chmod(folder.PathOf("settings.ini").c_str(), 0600), 0);
    const mode_t mask = umask(0);
    StartUp();
    umask(mask);
    EXPECT_EQ(Mode(folder.Path() / "settings.ini.bak"), 0600u);
}

// Start-up in a child whose writes to files fail past `bytes`, as on a full disk; stderr goes
// into a pipe, as a file there would be limited as well. Its wait status, and its lines.
int StartUpOnAFullDisk(const Text& path, rlim_t bytes, std::vector<std::string>& said) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const int status = testing_support::RunInChild([&] {
        dup2(pipeEnds[1], STDERR_FILENO);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        return LoadSettingsFile(path).width == 500 ? 0 : 1;
    });
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    said = Lines(text);
    return status;
}

TEST_F(SettingsFile, WithoutItsBackupAPartlyReadFileIsLeftUntouched) {
    folder.Write("settings.ini", "k=v\n");
    std::vector<std::string> said;
    // Not even the backup's first byte fits.
    const int status = StartUpOnAFullDisk(Path(), 0, said);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(folder.Read("settings.ini"), "k=v\n");
    EXPECT_EQ(Entries(), Names{"settings.ini"});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(folder.PathOf("settings.ini") +
                           ": line 1 has a key outside any section, so the rest is not read, "
                           "and no backup of it can be written (File too large)"),
              std::string::npos)
        << said[0];
}

// The bytes a refused file holds, and what start-up must say about it.
struct RefusedCase {
    const char* name;
    std::function<void(const testing_support::TempFolder&)> make;
    const char* cause;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedFile : public SettingsFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, IsLeftUntouchedAndTheDefaultsApply) {
    GetParam().make(folder);
    const Names before = Entries();
    const auto type = fs::symlink_status(folder.Path() / "settings.ini").type();
    GameSettings settings;
    const std::vector<std::string> said = StartUp(&settings);

    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(fs::symlink_status(folder.Path() / "settings.ini").type(), type);
    EXPECT_EQ(settings.width, 500);
    EXPECT_EQ(settings.sequence, SequenceChoice::Pi);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(folder.PathOf("settings.ini")), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(GetParam().cause), std::string::npos) << said[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    testing::Values(
        RefusedCase{"AFifo", [](const auto& f) { mkfifo(f.PathOf("settings.ini").c_str(), 0600); },
                    "not a regular file"},
        RefusedCase{
            "ALinkToADevice",
            [](const auto& f) { fs::create_symlink("/dev/zero", f.Path() / "settings.ini"); },
            "not a regular file"},
        RefusedCase{"ADirectory",
                    [](const auto& f) { fs::create_directory(f.Path() / "settings.ini"); },
                    "directory"},
        // Sparse, so it takes no room on the disk.
        RefusedCase{"OneByteOverSixteenMegabytes",
                    [](const auto& f) {
                        f.Write("settings.ini", "[Settings]\nWidth=800\n");
                        fs::resize_file(f.Path() / "settings.ini", (16u << 20) + 1);
                    },
                    "larger than 16 MB"}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST_F(SettingsFile, AFileOfExactlySixteenMegabytesIsRead) {
    const std::string start = "[Settings]\nWidth=800\n;";
    folder.Write("settings.ini", start + std::string((16u << 20) - start.size(), ' '));
    GameSettings settings;
    StartUp(&settings);
    EXPECT_EQ(settings.width, 800);
}

// As a user without the right to read it: the superuser reads any file.
TEST_F(SettingsFile, AFileThatCannotBeReadIsLeftUntouchedAndTheDefaultsApply) {
    const auto user = testing_support::UnprivilegedUser();
    ASSERT_TRUE(user) << "no unprivileged user to run as";
    const std::string secret = "[Settings]\nWidth=800\n";
    folder.Write("settings.ini", secret);
    ASSERT_EQ(chmod(folder.PathOf("settings.ini").c_str(), 0200), 0);
    ASSERT_EQ(chown(folder.PathOf("settings.ini").c_str(), user->uid, user->gid), 0);
    ASSERT_EQ(chown(folder.Path().c_str(), user->uid, user->gid), 0);

    testing::internal::CaptureStderr();
    const int result = testing_support::RunUnprivileged([&] {
        const GameSettings settings = LoadSettingsFile(Path());
        return settings.width == 500 ? 0 : 1;
    });
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());

    EXPECT_EQ(result, 0) << "the defaults apply";
    EXPECT_EQ(Entries(), Names{"settings.ini"});
    EXPECT_EQ(Mode(folder.Path() / "settings.ini"), 0200u);
    EXPECT_EQ(folder.Read("settings.ini"), secret);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(folder.PathOf("settings.ini")), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("Permission denied"), std::string::npos) << said[0];
}

TEST_F(SettingsFile, ALinkIsKeptAndItsTargetReplacedInItsOwnFolderWithItsOwnMode) {
    fs::create_directory(folder.Path() / "real");
    folder.Write("real/mine.ini", "[Settings]\nWidth=800\n");
    ASSERT_EQ(chmod(folder.PathOf("real/mine.ini").c_str(), 0600), 0);
    fs::create_symlink("real/mine.ini", folder.Path() / "settings.ini");

    GameSettings settings;
    EXPECT_TRUE(StartUp(&settings).empty());
    EXPECT_EQ(settings.width, 800);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "settings.ini"));
    EXPECT_EQ(fs::read_symlink(folder.Path() / "settings.ini"), "real/mine.ini");
    EXPECT_NE(folder.Read("real/mine.ini").find("Width=800\r\nX=5\r\n"), std::string::npos);
    EXPECT_EQ(Mode(folder.Path() / "real/mine.ini"), 0600u);
    EXPECT_EQ(Entries(), (Names{"real", "settings.ini"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "real"), {}), 1);
}

TEST_F(SettingsFile, ALinkToNothingYetCreatesItsTargetWithTheUsualMode) {
    fs::create_directory(folder.Path() / "real");
    fs::create_symlink(folder.Path() / "real/new.ini", folder.Path() / "settings.ini");
    const mode_t mask = umask(022);
    StartUp();
    umask(mask);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "settings.ini"));
    EXPECT_EQ(folder.Read("real/new.ini"), FIRST_RUN_FILE);
    EXPECT_EQ(Mode(folder.Path() / "real/new.ini"), 0644u);
}

// What another local user planted, or may change, where the settings live. The file holds a
// line before its first section, so a start that took it would write a backup, and
// "settings.ini.bak" links to a file of the player's elsewhere.
struct ForeignCase {
    const char* name;
    std::function<void(const testing_support::TempFolder& folder,
                       const testing_support::TempFolder& home, testing_support::User other)>
        make;
    const char* cause;
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

class ForeignSettings : public SettingsFile, public testing::WithParamInterface<ForeignCase> {
  protected:
    testing_support::TempFolder home;
};

TEST_P(ForeignSettings, AreNeitherReadNorWrittenNorFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    const auto other = testing_support::UnprivilegedUser();
    ASSERT_TRUE(other) << "no other user";
    const std::string planted = "Start=9\n[Game]\nString=h\n";
    const std::string keys = "ssh-ed25519 AAAA the player's key\n";
    folder.Write("settings.ini", planted);
    home.Write("authorized_keys", keys);
    fs::create_symlink(home.Path() / "authorized_keys", folder.Path() / "settings.ini.bak");
    GetParam().make(folder, home, *other);
    const Names before = Entries();
    const auto type = fs::symlink_status(folder.Path() / "settings.ini").type();
    const std::map<std::string, std::string> folderBefore = Contents(folder.Path());
    const std::map<std::string, std::string> homeBefore = Contents(home.Path());

    GameSettings settings;
    const std::vector<std::string> said = StartUp(&settings);

    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(fs::symlink_status(folder.Path() / "settings.ini").type(), type);
    EXPECT_EQ(Contents(folder.Path()), folderBefore);
    EXPECT_EQ(Contents(home.Path()), homeBefore);
    EXPECT_EQ(home.Read("authorized_keys"), keys);
    EXPECT_EQ(settings.sequence, SequenceChoice::Pi) << "the defaults apply";
    EXPECT_EQ(settings.start, 3);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(folder.PathOf("settings.ini") + ": "), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(GetParam().cause), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("left untouched"), std::string::npos) << said[0];
}

void Give(const fs::path& path, testing_support::User user) {
    ASSERT_EQ(lchown(path.c_str(), user.uid, user.gid), 0) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignSettings,
    testing::Values(
        ForeignCase{
            "AFolderEveryUserCanWrite",
            [](const auto& f, const auto&, auto) { ASSERT_EQ(chmod(f.Path().c_str(), 01777), 0); },
            "which can be written by every user"},
        ForeignCase{"AFolderOfAGroupWithAnotherUserInIt",
                    [](const auto& f, const auto&, auto other) {
                        ASSERT_EQ(chown(f.Path().c_str(), 0, other.gid), 0);
                        ASSERT_EQ(chmod(f.Path().c_str(), 0775), 0);
                    },
                    "which can be written by the users of group"},
        ForeignCase{"AFolderOfAnotherUser",
                    [](const auto& f, const auto&, auto other) { Give(f.Path(), other); },
                    "which belongs to user"},
        ForeignCase{
            "AFileOfAnotherUser",
            [](const auto& f, const auto&, auto other) { Give(f.Path() / "settings.ini", other); },
            "settings.ini: belongs to user"},
        ForeignCase{"AFileEveryUserCanWrite",
                    [](const auto& f, const auto&, auto) {
                        ASSERT_EQ(chmod(f.PathOf("settings.ini").c_str(), 0666), 0);
                    },
                    "settings.ini: can be written by every user"},
        ForeignCase{"ALinkOfAnotherUser",
                    [](const auto& f, const auto& h, auto other) {
                        h.Write("notes.txt", "[Game]\nString=h\n");
                        fs::remove(f.Path() / "settings.ini");
                        fs::create_symlink(h.Path() / "notes.txt", f.Path() / "settings.ini");
                        Give(f.Path() / "settings.ini", other);
                    },
                    "is a link that belongs to user"},
        ForeignCase{"ALinkToAFileOfAnotherUser",
                    [](const auto& f, const auto& h, auto other) {
                        h.Write("theirs.ini", "[Game]\nString=h\n");
                        Give(h.Path() / "theirs.ini", other);
                        fs::remove(f.Path() / "settings.ini");
                        fs::create_symlink(h.Path() / "theirs.ini", f.Path() / "settings.ini");
                    },
                    "theirs.ini, which belongs to user"},
        ForeignCase{"ALinkIntoAFolderEveryUserCanWrite",
                    [](const auto& f, const auto& h, auto) {
                        fs::create_directory(h.Path() / "open");
                        ASSERT_EQ(chmod((h.Path() / "open").c_str(), 0777), 0);
                        h.Write("open/settings.ini", "[Game]\nString=h\n");
                        fs::remove(f.Path() / "settings.ini");
                        fs::create_symlink(h.Path() / "open/settings.ini",
                                           f.Path() / "settings.ini");
                    },
                    "is a link into"}),
    [](const testing::TestParamInfo<ForeignCase>& test) { return std::string(test.param.name); });

// An access ACL that lets `user` write the file or folder, as setfacl -m u:<user>:rw- makes it;
// the kernel shows its mask in the group bits.
void LetWrite(const fs::path& path, uid_t user) {
    std::vector<uint8_t> acl{2, 0, 0, 0};
    auto entry = [&acl](uint16_t tag, uint16_t permissions, uint32_t id) {
        for (const uint32_t value : {uint32_t{tag}, uint32_t{permissions}})
            acl.insert(acl.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
        for (int shift = 0; shift < 32; shift += 8)
            acl.push_back(static_cast<uint8_t>(id >> shift));
    };
    constexpr uint32_t NO_ID = 0xFFFFFFFF;
    entry(0x01, 7, NO_ID); // the owner
    entry(0x02, 6, user);  // the named user
    entry(0x04, 5, NO_ID); // the owning group
    entry(0x10, 7, NO_ID); // the mask
    entry(0x20, 5, NO_ID); // everyone else
    ASSERT_EQ(setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
        << path << ": " << std::strerror(errno);
}

// The settings in "config/cadexa", and another program's settings.ini in "docs": what another
// user may change above the settings folder, or through an ACL, has them left alone.
struct AboveCase {
    const char* name;
    std::function<void(const fs::path& root, testing_support::User other)> make;
    const char* cause; // empty when the settings are the player's own and are read
};

void PrintTo(const AboveCase& c, std::ostream* os) {
    *os << c.name;
}

class FoldersAbove : public testing::TestWithParam<AboveCase> {};

TEST_P(FoldersAbove, AreThePlayersOwnOrTheSettingsAreLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    const auto other = testing_support::UnprivilegedUser();
    ASSERT_TRUE(other) << "no other user";
    testing_support::TempFolder root;
    fs::create_directories(root.Path() / "config/cadexa");
    fs::create_directories(root.Path() / "docs");
    const std::string planted = "Start=9\n[Game]\nString=h\n";
    root.Write("config/cadexa/settings.ini", planted);
    root.Write("docs/settings.ini", planted);
    GetParam().make(root.Path(), *other);
    const fs::path file = root.Path() / "config/cadexa/settings.ini";

    testing::internal::CaptureStderr();
    LoadSettingsFile(platform::ToText(file.string()));
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());

    EXPECT_EQ(root.Read("docs/settings.ini"), planted);
    EXPECT_FALSE(fs::exists(root.Path() / "docs/settings.ini.bak"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file.string() + ": "), std::string::npos) << said[0];
    if (*GetParam().cause) {
        EXPECT_EQ(root.Read("config/cadexa/settings.ini"), planted);
        EXPECT_NE(said[0].find(GetParam().cause), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("left untouched"), std::string::npos) << said[0];
    } else {
        EXPECT_EQ(root.Read("config/cadexa/settings.ini").substr(0, 8), "[Game]\r\n")
            << "rewritten";
        EXPECT_EQ(root.Read("config/cadexa/settings.ini.bak"), planted);
        EXPECT_NE(said[0].find("is kept as"), std::string::npos) << said[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersAbove,
    testing::Values(
        AboveCase{
            "AFolderAboveEveryUserCanWrite",
            [](const fs::path& r, auto) { ASSERT_EQ(chmod((r / "config").c_str(), 0777), 0); },
            "config, which can be written by every user"},
        AboveCase{"ALinkInPlaceOfTheSettingsFolderInAFolderEveryUserCanWrite",
                  [](const fs::path& r, auto other) {
                      ASSERT_EQ(chmod((r / "config").c_str(), 0777), 0);
                      fs::remove_all(r / "config/cadexa");
                      fs::create_directory_symlink(r / "docs", r / "config/cadexa");
                      Give(r / "config/cadexa", other);
                  },
                  "is a link that belongs to user"},
        AboveCase{"AFolderAboveOfAnotherUser",
                  [](const fs::path& r, auto other) { Give(r / "config", other); },
                  "config, which belongs to user"},
        AboveCase{"AFolderAboveALinkLeadsThroughThatEveryUserCanWrite",
                  [](const fs::path& r, auto) {
                      fs::create_directories(r / "open/real");
                      fs::rename(r / "config/cadexa", r / "open/real/cadexa");
                      fs::remove(r / "config");
                      fs::create_directory_symlink(r / "open/real", r / "config");
                      ASSERT_EQ(chmod((r / "open").c_str(), 0777), 0);
                  },
                  "open, which can be written by every user"},
        AboveCase{"AFolderAboveAnACLLetsAnotherUserWrite",
                  [](const fs::path& r, auto other) { LetWrite(r / "config", other.uid); },
                  "config, which can be written by user"},
        AboveCase{"TheSettingsFolderAnACLLetsAnotherUserWrite",
                  [](const fs::path& r, auto other) { LetWrite(r / "config/cadexa", other.uid); },
                  "as its ACL allows"},
        AboveCase{"TheFileAnACLLetsAnotherUserWrite",
                  [](const fs::path& r, auto other) {
                      LetWrite(r / "config/cadexa/settings.ini", other.uid);
                  },
                  "settings.ini: can be written by user"},
        AboveCase{
            "AStickyFolderAboveIsThePlayersOwn",
            [](const fs::path& r, auto) { ASSERT_EQ(chmod((r / "config").c_str(), 01777), 0); },
            ""},
        AboveCase{"AnACLForThePlayerIsThePlayersOwn",
                  [](const fs::path& r, auto) { LetWrite(r / "config", geteuid()); }, ""}),
    [](const testing::TestParamInfo<AboveCase>& test) { return std::string(test.param.name); });

// Between reading the settings and writing them back, a folder on their way is moved aside and a
// link to another program's folder, "docs", put in its place, as another user could where the
// folder above lets them: the write goes where the file was read, never through the link.
struct SwapCase {
    const char* name;
    const char* swapped; // the folder replaced by the link
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

class FolderSwappedBeforeTheWrite : public testing::TestWithParam<SwapCase> {};

TEST_P(FolderSwappedBeforeTheWrite, LeavesWhatTheLinkLeadsToAsItWas) {
    testing_support::TempFolder root;
    fs::create_directories(root.Path() / "config/cadexa");
    // Read only in part, so that the write back makes a backup first.
    const std::string planted = "Start=9\n[Game]\nString=h\n";
    root.Write("config/cadexa/settings.ini", planted);
    const fs::path swapped = root.Path() / GetParam().swapped;
    // The other program's folder holds what the swapped one held, byte for byte.
    fs::copy(swapped, root.Path() / "docs", fs::copy_options::recursive);
    const std::map<std::string, std::string> docs = Contents(root.Path() / "docs");
    auto ini = TTarnIni::Create(platform::ToText(root.PathOf("config/cadexa/settings.ini")));
    testing::internal::CaptureStderr();
    ini->Load();

    const fs::path found = swapped.string() + "-found";
    fs::rename(swapped, found);
    fs::create_directory_symlink(root.Path() / "docs", swapped);
    ini->AddSection(u"Game")->SetValue(u"Start", u"5");
    ini->Save(1);
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());

    EXPECT_EQ(Contents(root.Path() / "docs"), docs);
    const std::string file =
        (found / fs::relative(root.Path() / "config/cadexa/settings.ini", swapped)).string();
    EXPECT_NE(root.Read(fs::relative(file, root.Path())).find("Start=5\r\n"), std::string::npos)
        << "written where it was read";
    EXPECT_EQ(root.Read(fs::relative(file + ".bak", root.Path())), planted);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("is kept as"), std::string::npos) << said[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderSwappedBeforeTheWrite,
                         testing::Values(SwapCase{"TheSettingsFolder", "config/cadexa"},
                                         SwapCase{"AFolderAboveIt", "config"}),
                         [](const testing::TestParamInfo<SwapCase>& test) {
                             return std::string(test.param.name);
                         });

TEST_F(SettingsFile, AFolderOfAGroupOfThePlayerAloneIsThePlayersOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "the root group is the one group known to hold no user";
    // Root's group holds root alone on a usual system; root is the player here.
    ASSERT_EQ(chown(folder.Path().c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0775), 0);
    folder.Write("settings.ini", "[Game]\nString=h\n");
    GameSettings settings;
    EXPECT_TRUE(StartUp(&settings).empty());
    EXPECT_EQ(settings.sequence, SequenceChoice::Planck);
}

struct KillCase {
    const char* name;
    std::string file;
    rlim_t killedAtSize; // the save dies when it would make a file larger than this
    Names afterNextStart;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class KilledSave : public SettingsFile, public testing::WithParamInterface<KillCase> {};

// Start-up in a child whose every write to a file beyond `bytes` fails: on a full disk
// (`killed` false) the write fails as any other; otherwise the child dies by SIGKILL at that very
// write, without a race, as SIGXFSZ's handler kills it on the spot. Its stderr goes nowhere, so
// that a limit on files does not meet it wherever the test's own stderr goes. The wait status.
int StartUpCutAt(const Text& path, rlim_t bytes, bool killed) {
    return testing_support::RunInChild([&] {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDERR_FILENO);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        if (killed)
            std::signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        else
            std::signal(SIGXFSZ, SIG_IGN);
        LoadSettingsFile(path);
        return 0;
    });
}

TEST_P(KilledSave, LeavesNoTemporaryFileAfterTheNextStart) {
    const KillCase& c = GetParam();
    folder.Write("settings.ini", c.file);
    const int status = StartUpCutAt(Path(), c.killedAtSize, true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_EQ(folder.Read("settings.ini"), c.file) << "the file is whole after the kill";
    const Names left = Entries();
    ASSERT_TRUE(std::any_of(left.begin(), left.end(), [](const std::string& name) {
        return name.find("cadexa-tmp") != name.npos;
    })) << "the save was killed before it made its temporary file";

    StartUp();
    EXPECT_EQ(Entries(), c.afterNextStart);
    EXPECT_EQ(folder.Read("settings.ini").substr(0, 8), "[Game]\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KilledSave,
    testing::Values(KillCase{"WhileWritingTheFile", "[Game]\nString=h\n", 0, {"settings.ini"}},
                    KillCase{"WhileWritingTheBackup",
                             "Start=9\n[Game]\n",
                             0,
                             {"settings.ini", "settings.ini.bak"}},
                    KillCase{"AfterTheBackupWhileWritingTheFile",
                             "Start=9\n[Game]\n",
                             16,
                             {"settings.ini", "settings.ini.bak"}}),
    [](const testing::TestParamInfo<KillCase>& test) { return std::string(test.param.name); });

class CutSave : public SettingsFile, public testing::WithParamInterface<bool> {};

// At every byte of the backup and of the new file in turn, a save that dies there (true) or
// meets a full disk there (false) loses nothing: the file stays as it was until the new one is
// whole, a backup holds the old bytes before it is replaced, and the next start ends up with the
// same two files as an uncut start, without a third.
TEST_P(CutSave, LosesNothingWhereverItIsCut) {
    const bool killed = GetParam();
    const std::string partly = "Start=9\n[Game]\n";
    for (rlim_t bytes = 0; bytes <= FIRST_RUN_FILE.size(); ++bytes) {
        SCOPED_TRACE("cut at " + std::to_string(bytes) + " bytes");
        for (const std::string& name : Entries())
            fs::remove(folder.Path() / name);
        folder.Write("settings.ini", partly);

        const int status = StartUpCutAt(Path(), bytes, killed);
        const bool whole = bytes == FIRST_RUN_FILE.size();
        if (killed && !whole)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string file = folder.Read("settings.ini");
        ASSERT_EQ(file, whole ? FIRST_RUN_FILE : partly);
        if (whole || bytes >= partly.size()) {
            ASSERT_EQ(folder.Read("settings.ini.bak"), partly);
        }
        for (const std::string& name : Entries()) {
            if (!killed) {
                ASSERT_EQ(name.find("cadexa-tmp"), std::string::npos) << name << " is left";
            }
        }

        StartUp();
        ASSERT_EQ(Entries(), (Names{"settings.ini", "settings.ini.bak"}));
        ASSERT_EQ(folder.Read("settings.ini"), FIRST_RUN_FILE);
        ASSERT_EQ(folder.Read("settings.ini.bak"), partly);
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutSave, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) {
                             return std::string(test.param ? "Killed" : "DiskFull");
                         });

// Only names the game makes, with a marker no date or version holds, "<name>.cadexa-tmp<pid>-<n>".
TEST_F(SettingsFile, OnlyLeftoversOfProcessesThatNoLongerRunAreRemoved) {
    folder.Write("settings.ini", FIRST_RUN_FILE);
    // A process that has ended, so its id names no running process.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::string running = std::to_string(getppid());
    const std::string temp = "settings.ini.cadexa-tmp";
    for (const std::string& name :
         {temp + gone + "-0", temp + gone + "-12", "settings.ini.bak.cadexa-tmp" + gone + "-3",
          temp + running + "-0", temp + gone + "-0x", temp + gone, "other.cadexa-tmp" + gone + "-0",
          temp + "-" + gone + "-0", temp + "0" + gone + "-0", temp + gone + "-01",
          temp + gone + "-99999999999", "settings.ini.tmp" + gone + "-0",
          "settings.ini.bak.tmp" + gone + "-3", "settings.ini.tmp2024-11"s,
          "settings.ini.bak.tmp2023-12"s})
        folder.Write(name, "");
    fs::create_symlink("settings.ini", folder.Path() / (temp + gone + "-5"));
    Names kept{"other.cadexa-tmp" + gone + "-0",
               "settings.ini",
               temp + gone,
               temp + gone + "-0x",
               temp + running + "-0",
               temp + "-" + gone + "-0",
               temp + "0" + gone + "-0",
               temp + gone + "-01",
               temp + gone + "-99999999999",
               temp + gone + "-5",
               "settings.ini.tmp" + gone + "-0",
               "settings.ini.bak.tmp" + gone + "-3",
               "settings.ini.tmp2024-11",
               "settings.ini.bak.tmp2023-12"};
    if (const auto other = testing_support::UnprivilegedUser(); geteuid() == 0 && other) {
        const std::string theirs = temp + gone + "-7";
        folder.Write(theirs, "");
        ASSERT_EQ(chown(folder.PathOf(theirs).c_str(), other->uid, other->gid), 0);
        kept.push_back(theirs);
    }
    StartUp();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(), kept);
}

// Ten starts at once on a file that needs a backup make one backup between them: a start that
// finds the name taken by another's backup of the same bytes takes that one. Several rounds, as
// the starts meet at a different point each time.
TEST_F(SettingsFile, StartsAtOnceMakeOneBackup) {
    const std::string partly = "Start=9\n[Game]\n";
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const std::string& name : Entries())
            fs::remove(folder.Path() / name);
        folder.Write("settings.ini", partly);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> starts;
        for (int start = 0; start < 10; ++start) {
            const pid_t child = fork();
            if (child == 0) {
                close(go[1]);
                char byte;
                while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
                }
                const int nowhere = open("/dev/null", O_WRONLY);
                dup2(nowhere, STDERR_FILENO);
                LoadSettingsFile(Path());
                _exit(0);
            }
            starts.push_back(child);
        }
        close(go[0]);
        close(go[1]); // all go at once
        for (const pid_t child : starts) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        ASSERT_EQ(Entries(), (Names{"settings.ini", "settings.ini.bak"}));
        ASSERT_EQ(folder.Read("settings.ini.bak"), partly);
        ASSERT_EQ(folder.Read("settings.ini"), FIRST_RUN_FILE);
    }
}

// Start-up rewrites a file with CR LF line ends and "=" after every key, so a file under the
// read limit can come out over it; such a file is read and its values used, but not rewritten,
// or it would be refused at every later start.
TEST_F(SettingsFile, AFileWhoseRewriteWouldPassSixteenMegabytesIsNotRewritten) {
    std::string file = "[Game]\nString=";
    file += std::string((16u << 20) - 4096, '7') + "\n[Keys]\n";
    for (int key = 0; file.size() < (16u << 20) - 8; ++key)
        file += std::to_string(key) + "\n";
    ASSERT_LE(file.size(), 16u << 20);
    folder.Write("settings.ini", file);

    GameSettings settings;
    for (int start = 0; start < 2; ++start) {
        const std::vector<std::string> said = StartUp(&settings);
        EXPECT_EQ(settings.sequence, SequenceChoice::Own) << "read, at every start";
        EXPECT_EQ(settings.sequenceText.size(), (16u << 20) - 4096);
        EXPECT_EQ(folder.Read("settings.ini"), file);
        EXPECT_EQ(Entries(), Names{"settings.ini"});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(folder.PathOf("settings.ini") + ": would be "), std::string::npos)
            << said[0];
        EXPECT_NE(said[0].find("more than the 16 MB"), std::string::npos) << said[0];
    }
}

} // namespace
} // namespace cadexa
