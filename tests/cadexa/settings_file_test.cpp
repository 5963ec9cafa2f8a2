// What start-up does to a settings file it cannot take in whole: it never loses the user's bytes.
// A file it stops reading in, or that holds something the rewrite would drop, is kept as
// settings.ini.bak before it is rewritten; a file it cannot read, or that is no regular file or
// is too large, is left untouched; a save killed half-way leaves no litter at the next start.
#include "cadexa/settings.h"
#include "cadexa/temp_folder.h"
#include "support/child.h"
#include "support/first_run_settings.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

TEST_F(SettingsFile, WithoutItsBackupAPartlyReadFileIsLeftUntouched) {
    fs::create_directory(folder.Path() / "settings.ini.bak");
    folder.Write("settings.ini", "k=v\n");
    const std::vector<std::string> said = StartUp();
    EXPECT_EQ(folder.Read("settings.ini"), "k=v\n");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "settings.ini.bak"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(
        said[0].find(folder.PathOf("settings.ini.bak") + " cannot be written (is a directory)"),
        std::string::npos)
        << said[0];
}

TEST_F(SettingsFile, AnOlderBackupIsReplaced) {
    folder.Write("settings.ini.bak", "an older backup, much longer than the new one");
    folder.Write("settings.ini", "k=v\n");
    StartUp();
    EXPECT_EQ(folder.Read("settings.ini.bak"), "k=v\n");
    EXPECT_EQ(folder.Read("settings.ini"), FIRST_RUN_FILE);
    EXPECT_EQ(Entries(), (Names{"settings.ini", "settings.ini.bak"}));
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

// The child dies by SIGKILL at the exact write that passes the size, without a race: a write
// beyond the file-size limit raises SIGXFSZ, whose handler kills the process on the spot.
TEST_P(KilledSave, LeavesNoTemporaryFileAfterTheNextStart) {
    const KillCase& c = GetParam();
    folder.Write("settings.ini", c.file);
    const int status = testing_support::RunInChild([&] {
        const rlimit limit{c.killedAtSize, c.killedAtSize};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        LoadSettingsFile(Path());
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_EQ(folder.Read("settings.ini"), c.file) << "the file is whole after the kill";
    const Names left = Entries();
    ASSERT_TRUE(std::any_of(left.begin(), left.end(), [](const std::string& name) {
        return name.find(".tmp") != name.npos;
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

TEST_F(SettingsFile, OnlyLeftoversOfProcessesThatNoLongerRunAreRemoved) {
    folder.Write("settings.ini", FIRST_RUN_FILE);
    // A process that has ended, so its id names no running process.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::string running = std::to_string(getppid());
    for (const std::string& name :
         {"settings.ini.tmp" + gone + "-0", "settings.ini.tmp" + gone + "-12",
          "settings.ini.bak.tmp" + gone + "-3", "settings.ini.tmp" + running + "-0",
          "settings.ini.tmp" + gone + "-0x", "settings.ini.tmp" + gone, "other.tmp" + gone + "-0",
          "settings.ini.tmp-" + gone + "-0"})
        folder.Write(name, "");
    StartUp();
    Names kept{"other.tmp" + gone + "-0",           "settings.ini",
               "settings.ini.tmp" + gone,           "settings.ini.tmp" + gone + "-0x",
               "settings.ini.tmp" + running + "-0", "settings.ini.tmp-" + gone + "-0"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(), kept);
}

} // namespace
} // namespace cadexa
