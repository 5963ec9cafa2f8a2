/*
 * Exercises the file functions against a real temporary folder, made anew for each test and
 * removed after it. Reading is checked for content and for the reason given when there is none;
 * writing, backing up and moving aside are checked for bytes, permissions and the exact list of
 * names left behind, which would show a stray temporary file. Some tests prepare FIFOs, links and
 * other owners, and a few run the call as an unprivileged user, since root is not bound by
 * permission bits.
 */
#include "platform/files/embedded_files.h"
#include "platform/files/files.h"
#include "support/child.h"
#include "support/fifo_guard.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Includes zero, line ends and bytes above 127, which handling the content as text could cut short
// or change.
Bytes AllByteValues() {
    Bytes bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

class FilesTest : public testing::Test {
  protected:
    FilesTest() {
        std::string pattern = (fs::temp_directory_path() / "cadexa-files-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change. On
        // failure folder_ stays empty, and SetUp reports that, because a fatal assertion cannot be
        // used in a constructor.
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no temporary folder"; }
    ~FilesTest() override {
        if (folder_.empty()) return;
        // Restore write permission so that a test that took it away can still be cleaned up.
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            // symlink_status looks at the entry itself, so a link to a folder is left out and
            // chmod does not reach through it. The iterator enters a folder only on its next step,
            // by which time the permission is back.
            if (entry.symlink_status().type() == fs::file_type::directory)
                chmod(entry.path().c_str(), 0700);
        }
        chmod(folder_.c_str(), 0700);
        fs::remove_all(folder_);
    }

    // An absolute name replaces the folder, so a full path passes through unchanged.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void Put(const std::string& name, const Bytes& bytes) const {
        // Writes with a plain stream, so that preparing a test does not depend on the functions it
        // tests.
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> Entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        // A folder lists its entries in no fixed order, so they are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t Mode(const std::string& path) {
        struct stat info;
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        // Keeps the permission, set-id and sticky bits and drops the file type. As stat follows
        // links, a link gives the mode of its target.
        return info.st_mode & 07777;
    }

    fs::path folder_;
};

TEST_F(FilesTest, TellsAbsentFilesFromRegularFilesAndDirectories) {
    Put("file", {1});
    fs::create_directory(Path("dir"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    static const unsigned char embedded[] = {0};
    RegisterEmbeddedFile("test/typed", embedded);

    EXPECT_EQ(GetFileType(Path("absent")), FileType::None);
    EXPECT_EQ(GetFileType(Path("file")), FileType::File);
    EXPECT_EQ(GetFileType(Path("dir")), FileType::Directory);
    // A FIFO exists, but it is neither a file to read nor a folder, so it counts as none.
    EXPECT_EQ(GetFileType(Path("fifo")), FileType::None);
    EXPECT_EQ(GetFileType(Path("file/below")), FileType::None);
    EXPECT_EQ(GetFileType("incbin::test/typed"), FileType::File);
    EXPECT_EQ(GetFileType("incbin::test/untyped"), FileType::None);
    // Without the prefix this is a relative path on disk, even though the name is registered.
    EXPECT_EQ(GetFileType("test/typed"), FileType::None);
}

TEST_F(FilesTest, ReadFileGivesTheWholeContentOfDiskAndEmbeddedFiles) {
    Put("bytes", AllByteValues());
    Put("empty", {});
    static const unsigned char embedded[] = {'a', 0, 'b'};
    RegisterEmbeddedFile("test/read", embedded);

    EXPECT_EQ(ReadFile(Path("bytes")), AllByteValues());
    // An empty file gives an empty content, which differs from no content at all.
    EXPECT_EQ(ReadFile(Path("empty")), Bytes{});
    EXPECT_EQ(ReadFile("incbin::test/read"), (Bytes{'a', 0, 'b'}));
}

TEST_F(FilesTest, ReadFileGivesNothingForWhatIsNoReadableFile) {
    fs::create_directory(Path("dir"));
    EXPECT_FALSE(ReadFile(Path("absent")));
    EXPECT_FALSE(ReadFile(Path("dir")));
    EXPECT_FALSE(ReadFile("incbin::test/never-registered"));
}

TEST_F(FilesTest, FileBytesReadEmbeddedFilesInPlaceAndDiskFilesWhole) {
    Put("bytes", AllByteValues());
    static const unsigned char embedded[] = {'x', 'y'};
    RegisterEmbeddedFile("test/in-place", embedded);

    auto fromDisk = ReadFileBytes(Path("bytes"));
    ASSERT_TRUE(fromDisk);
    // Moved, as a font takes it, the content stays where it was read to.
    const FileBytes kept = std::move(*fromDisk);
    EXPECT_EQ(Bytes(kept.View().begin(), kept.View().end()), AllByteValues());
    auto inPlace = ReadFileBytes("incbin::test/in-place");
    ASSERT_TRUE(inPlace);
    // The same address shows that the embedded bytes are viewed and not copied.
    EXPECT_EQ(inPlace->View().data(), embedded);
    EXPECT_EQ(inPlace->View().size(), 2u);
    EXPECT_FALSE(ReadFileBytes(Path("absent")));
    EXPECT_FALSE(ReadFileBytes("incbin::test/never-registered"));
}

// Opening a FIFO to read normally waits for a writer, and /dev/zero has no end, so both must be
// turned away by their type before any reading. They are there, so the FIFO is not called absent.
TEST_F(FilesTest, ReadingAFifoOrADeviceIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    FileRead fifo;
    EXPECT_FALSE(
        testing_support::HungOnFifo(Path("fifo"), [&] { fifo = ReadWholeFile(Path("fifo")); }));
    EXPECT_FALSE(fifo.bytes);
    EXPECT_FALSE(fifo.absent);
    EXPECT_EQ(fifo.problem, "is not a regular file");

    const FileRead device = ReadWholeFile("/dev/zero");
    EXPECT_FALSE(device.bytes);
    EXPECT_EQ(device.problem, "is not a regular file");
}

TEST_F(FilesTest, ReadingSaysWhyThereAreNoBytes) {
    fs::create_directory(Path("dir"));
    Put("file", {1});
    struct Case {
        // A path that runs through a regular file counts as absent, just like a missing name; a
        // folder is present but unreadable as a file. An unregistered embedded name is absent
        // without any message.
        std::string path;
        bool absent;
        std::string problem;
    } cases[] = {
        {Path("absent"), true, "cannot be read (No such file or directory)"},
        {Path("file/below"), true, "cannot be read (Not a directory)"},
        {Path("dir"), false, "is a directory"},
        {"incbin::test/never-registered", true, ""},
    };
    for (const Case& c : cases) {
        const FileRead read = ReadWholeFile(c.path);
        EXPECT_FALSE(read.bytes) << c.path;
        EXPECT_EQ(read.absent, c.absent) << c.path;
        EXPECT_EQ(read.problem, c.problem) << c.path;
    }
}

TEST_F(FilesTest, AFileLargerThanTheLimitIsRefusedAndOneOfTheLimitRead) {
    Put("file", Bytes(1000, 'x'));
    // The limit itself is allowed: 1000 bytes pass at a limit of 1000 and fail at 999.
    EXPECT_EQ(ReadWholeFile(Path("file"), 1000).bytes, Bytes(1000, 'x'));
    const FileRead over = ReadWholeFile(Path("file"), 999);
    EXPECT_FALSE(over.bytes);
    EXPECT_EQ(over.problem, "is larger than 999 bytes");
    // One byte above 3 MB. A limit of whole megabytes is named in MB, others in bytes.
    fs::resize_file(Path("file"), (3u << 20) + 1);
    EXPECT_EQ(ReadWholeFile(Path("file"), 3u << 20).problem, "is larger than 3 MB");
}

TEST_F(FilesTest, AFileThatCannotBeReadGivesTheSystemsReason) {
    const auto user = testing_support::UnprivilegedUser();
    ASSERT_TRUE(user) << "no unprivileged user to run as";
    Put("secret", {1, 2});
    // Write permission without read permission, so reading fails though the file exists.
    ASSERT_EQ(chmod(Path("secret").c_str(), 0200), 0);
    // The outcome comes back as a number, 0 when all of it was as expected, and is checked outside
    // the call.
    const int result = testing_support::RunUnprivileged([&] {
        const FileRead read = ReadWholeFile(Path("secret"));
        return !read.bytes && !read.absent && read.problem == "cannot be read (Permission denied)"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FilesTest, WriteCreatesAFileWithExactlyTheBytes) {
    // The umask belongs to the whole process, so it is put back before an assertion can leave the
    // test. 027 takes away group write and everything for others.
    const mode_t mask = umask(027);
    const bool written = WriteFileAtomic(Path("new"), AllByteValues());
    umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadFile(Path("new")), AllByteValues());
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"new"});
    EXPECT_EQ(Mode(Path("new")), 0640u); // 0644 less the umask
}

TEST_F(FilesTest, WriteReplacesAFileKeepingItsPermissions) {
    // Far longer than the new content, so old bytes left at the end would show.
    Put("settings", Bytes(1000, 'x'));
    ASSERT_EQ(chmod(Path("settings").c_str(), 0640), 0);

    ASSERT_TRUE(WriteFileAtomic(Path("settings"), Bytes{'o', 'k'}));
    EXPECT_EQ(ReadFile(Path("settings")), (Bytes{'o', 'k'}));
    EXPECT_EQ(Mode(Path("settings")), 0640u);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"settings"});
}

TEST_F(FilesTest, WriteInPiecesJoinsThemInOrder) {
    Put("settings", Bytes(1000, 'x'));
    const auto produce = [](const ByteSink& sink) {
        // The sink's result stops the chain at the first failure. The empty piece must be accepted
        // and add nothing, which leaves 2 + 256 + 1 = 259 bytes.
        return sink(Bytes{1, 2}) && sink(Bytes{}) && sink(AllByteValues()) && sink(Bytes{3});
    };
    ASSERT_TRUE(WriteFileAtomic(Path("settings"), produce));
    Bytes expected{1, 2};
    const Bytes all = AllByteValues();
    expected.insert(expected.end(), all.begin(), all.end());
    expected.push_back(3);
    EXPECT_EQ(ReadFile(Path("settings")), expected);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"settings"});
}

TEST_F(FilesTest, WriteOfNothingLeavesAnEmptyFile) {
    Put("settings", {1, 2, 3});
    // An empty content is a valid write, not a failure and not a request to delete the file.
    ASSERT_TRUE(WriteFileAtomic(Path("settings"), Bytes{}));
    EXPECT_EQ(ReadFile(Path("settings")), Bytes{});
}

TEST_F(FilesTest, WriteWhereNoFileCanBeMadeFailsSaysWhyAndLeavesNothing) {
    Put("file", {7});
    fs::create_directories(Path("dir/inner"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // A link to itself, which can never be resolved.
    ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {Path("missing/settings"), "No such file or directory"},
        {Path("file/settings"), "Not a directory"},
        {"incbin::test/anything", "is embedded in the program and read-only"},
        {Path("dir"), "is a directory"},
        {Path("fifo"), "is not a regular file"},
        {Path("loop"), "Too many levels of symbolic links"},
    };
    for (const auto& [path, cause] : cases) {
        std::string why;
        EXPECT_FALSE(WriteFileAtomic(path, Bytes{1}, &why)) << path;
        EXPECT_EQ(why, cause) << path;
    }
    // Nothing was added or replaced: no parent folder was created for the first case, and no
    // temporary file is left from any of them.
    EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"dir", "fifo", "file", "loop"}));
    EXPECT_EQ(Entries(Path("dir")), std::vector<std::string>{"inner"});
    EXPECT_EQ(ReadFile(Path("file")), Bytes{7});
    EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo);
}

TEST_F(FilesTest, WriteThroughLinksReplacesTheLastTargetInItsOwnFolderAndKeepsTheLinks) {
    fs::create_directories(Path("a/b"));
    Put("a/b/real", {1, 2, 3});
    ASSERT_EQ(chmod(Path("a/b/real").c_str(), 0604), 0);
    // A relative target counts from the folder of the link, here "a", and not from the working
    // directory. The chain runs absolute, a/relative, a/b/real.
    ASSERT_EQ(symlink("b/real", Path("a/relative").c_str()), 0);
    ASSERT_EQ(symlink(Path("a/relative").c_str(), Path("absolute").c_str()), 0);

    ASSERT_TRUE(WriteFileAtomic(Path("absolute"), Bytes{9}));
    EXPECT_EQ(ReadFile(Path("a/b/real")), Bytes{9});
    EXPECT_EQ(Mode(Path("a/b/real")), 0604u);
    // Renaming a new file over the path as given would have replaced the link itself.
    EXPECT_EQ(fs::read_symlink(Path("absolute")), Path("a/relative"));
    EXPECT_EQ(fs::read_symlink(Path("a/relative")), "b/real");
    EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"a", "absolute"}));
    EXPECT_EQ(Entries(Path("a")), (std::vector<std::string>{"b", "relative"}));
    EXPECT_EQ(Entries(Path("a/b")), std::vector<std::string>{"real"});
}

// A place found once is written where it was found: when a folder on its way is moved aside and
// a link to a copy of it, "decoy", put in its place, the copy is left as it was, a leftover
// temporary file in it too.
TEST_F(FilesTest, APlaceFoundBeforeIsWrittenWhereItWasFoundNotThroughALinkPutOnItsWay) {
    struct SwapCase {
        const char* name;
        const char* file;     // as found: "link/settings" is a link to "../up/mine/settings"
        const char* swapped;  // the folder replaced by the link
        const char* written;  // where the new bytes are, after the swap
        const char* backedUp; // and the backup
    };
    // The backup goes beside the name the caller gave, while the new bytes go to the end of the
    // link; only in the last case are these two different folders.
    const SwapCase cases[] = {
        {"the file's folder", "up/mine/settings", "up/mine", "up/mine-found/settings",
         "up/mine-found/settings.bak"},
        {"a folder above", "up/mine/settings", "up", "up-found/mine/settings",
         "up-found/mine/settings.bak"},
        {"the folder a link leads into", "link/settings", "up/mine", "up/mine-found/settings",
         "link/settings.bak"},
    };
    // A process that has ended, for a leftover that clean-up would remove.
    const pid_t ended = fork();
    // _exit leaves the child at once, without running the exit handlers and buffered output it
    // inherited from the test program.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child still holds its process number and would look alive.
    waitpid(ended, nullptr, 0);
    const Bytes before{1, 2, 3};
    for (const SwapCase& c : cases) {
        // Each case starts from an empty folder. The names are collected first, so nothing is
        // removed while the folder is being listed.
        for (const std::string& name : Entries(folder_))
            fs::remove_all(folder_ / name);
        fs::create_directories(Path("up/mine"));
        fs::create_directory(Path("link"));
        Put("up/mine/settings", before);
        ASSERT_EQ(symlink("../up/mine/settings", Path("link/settings").c_str()), 0);
        // Has to come before the swap: everything written later must rely on this result and not
        // look up the path again.
        const FilePlace place = FindOwnFile(Path(c.file));
        ASSERT_EQ(place.problem, "") << c.name;

        fs::copy(Path(c.swapped), Path("decoy"), fs::copy_options::recursive);
        // The file's path inside the copy: "decoy/settings" when its own folder is swapped,
        // "decoy/mine/settings" when the folder above is.
        const fs::path decoyFile =
            Path("decoy") / fs::relative(Path("up/mine/settings"), Path(c.swapped));
        // Named like a temporary file of the ended process, so a clean-up that strayed into the
        // copy would delete it.
        const std::string leftover = "settings.cadexa-tmp" + std::to_string(ended) + "-0";
        Put((decoyFile.parent_path() / leftover).string(), {4});
        const std::vector<std::string> decoyBefore = Entries(decoyFile.parent_path());
        fs::rename(Path(c.swapped), Path(std::string(c.swapped) + "-found"));
        // From here on, the old path leads into the copy, and only the place found before still
        // leads to the real folder.
        fs::create_directory_symlink(Path("decoy"), Path(c.swapped));

        std::string why;
        EXPECT_TRUE(WriteFileAtomic(
            place, [](const ByteSink& sink) { return sink(Bytes{9}); }, &why))
            << c.name << ": " << why;
        EXPECT_TRUE(WriteBackupFile(place, before, 0600, why)) << c.name << ": " << why;
        RemoveLeftoverTempFiles(place);

        EXPECT_EQ(ReadFile(Path(c.written)), Bytes{9}) << c.name;
        EXPECT_EQ(ReadFile(Path(c.backedUp)), before) << c.name;
        // The same names as before: the leftover is still there, and no backup or temporary file
        // has been added.
        EXPECT_EQ(Entries(decoyFile.parent_path()), decoyBefore) << c.name;
        EXPECT_EQ(ReadFile(decoyFile), before) << c.name;
    }
}

TEST_F(FilesTest, ABackupTakesTheFirstFreeNameAndIsNoWiderThanItsMode) {
    Put("settings.bak", {1});
    // The target does not exist, so the name looks free to a check that follows links. It must
    // count as taken.
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path("settings.bak.1").c_str()), 0);
    // With no umask, the mode seen afterwards comes from the argument alone. That argument,
    // 0100640, includes the file type bit, of which nothing may reach the permissions.
    const mode_t mask = umask(0);
    std::string why;
    const std::optional<std::string> kept =
        WriteBackupFile(Path("settings"), Bytes{7, 8}, 0100640, why);
    umask(mask);
    ASSERT_EQ(kept, Path("settings.bak.2")) << why;
    EXPECT_EQ(ReadFile(Path("settings.bak.2")), (Bytes{7, 8}));
    EXPECT_EQ(Mode(Path("settings.bak.2")), 0640u);
    EXPECT_EQ(ReadFile(Path("settings.bak")), Bytes{1});
    EXPECT_FALSE(fs::exists(Path("elsewhere"))) << "the link is not followed";
    EXPECT_EQ(Entries(folder_),
              (std::vector<std::string>{"settings.bak", "settings.bak.1", "settings.bak.2"}));

    // The same bytes again: the backup that holds them is named, and no other is made.
    EXPECT_EQ(WriteBackupFile(Path("settings"), Bytes{7, 8}, 0600, why), Path("settings.bak.2"));
    EXPECT_EQ(Entries(folder_).size(), 3u);
}

TEST_F(FilesTest, ABackupWithoutAFreeNameIsNotMade) {
    // Takes all 100 names: the plain one and the numbers 1 to 99.
    for (int number = 0; number < 100; ++number)
        Put(number == 0 ? "settings.bak" : "settings.bak." + std::to_string(number), {1});
    std::string why;
    EXPECT_FALSE(WriteBackupFile(Path("settings"), Bytes{2}, 0600, why));
    EXPECT_EQ(why, "no free name up to " + Path("settings.bak.99"));
    EXPECT_EQ(Entries(folder_).size(), 100u);
}

// A file, a folder or a link is moved whole to the first free backup name, never followed,
// and nothing already at a backup name is replaced.
TEST_F(FilesTest, MovingAsideTakesTheFirstFreeBackupNameForWhateverIsThere) {
    Put("settings.bak", {1});
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path("settings.bak.1").c_str()), 0);
    // The cases build on each other: each move fills one more backup name, so the next one
    // expected is one higher.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"settings.bak.2", [&] { Put("settings", {2}); }},
        {"settings.bak.3", [&] { fs::create_directory(Path("settings")); }},
        {"settings.bak.4", [&] { fs::create_symlink(Path("settings.bak"), Path("settings")); }},
    };
    for (const auto& [name, make] : cases) {
        make();
        std::string why;
        EXPECT_EQ(MoveAside(Path("settings"), why), Path(name)) << why;
        // Looks at the entry itself, so that a link left behind would be noticed even if its
        // target were missing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Path("settings"))));
    }
    EXPECT_EQ(ReadFile(Path("settings.bak")), Bytes{1});
    EXPECT_EQ(ReadFile(Path("settings.bak.2")), Bytes{2});
    EXPECT_EQ(GetFileType(Path("settings.bak.3")), FileType::Directory);
    EXPECT_TRUE(fs::is_symlink(Path("settings.bak.4")));
    EXPECT_FALSE(fs::exists(Path("elsewhere")));

    std::string why;
    EXPECT_FALSE(MoveAside(Path("settings"), why)) << "nothing there";
    EXPECT_EQ(why, "No such file or directory");
}

// Permission bits do not bind the superuser: these run as a user they bind.
class FilesAsAUser : public FilesTest {
  protected:
    void SetUp() override {
        // Comes first, as it confirms that there is a folder to hand over.
        FilesTest::SetUp();
        user_ = testing_support::UnprivilegedUser();
        ASSERT_TRUE(user_) << "no unprivileged user to run as";
        // mkdtemp gives access to its owner alone, so the other user could not even enter the
        // folder without this.
        ASSERT_EQ(chown(folder_.c_str(), user_->uid, user_->gid), 0);
    }
    void Own(const std::string& name) const {
        ASSERT_EQ(chown(Path(name).c_str(), user_->uid, user_->gid), 0);
    }
    std::optional<testing_support::User> user_;
};

TEST_F(FilesAsAUser, WriteIntoAFolderWithoutWritePermissionFails) {
    fs::create_directory(Path("locked"));
    Put("locked/settings", {5});
    // The owner may list and enter the folder but not create names in it, so both replacing the
    // file and adding a new one must fail.
    ASSERT_EQ(chmod(Path("locked").c_str(), 0500), 0);
    Own("locked");
    Own("locked/settings");
    EXPECT_EQ(testing_support::RunUnprivileged([&] {
                  std::string why;
                  return !WriteFileAtomic(Path("locked/settings"), Bytes{1}, &why) &&
                                 why == "Permission denied" &&
                                 !WriteFileAtomic(Path("locked/other"), Bytes{1})
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(Entries(Path("locked")), std::vector<std::string>{"settings"});
    EXPECT_EQ(ReadFile(Path("locked/settings")), Bytes{5});
}

// As root, the player: a link another user made, or one to another user's file, is not followed.
TEST_F(FilesTest, WriteFollowsOnlyThePlayersOwnLinksToThePlayersOwnFiles) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    const auto other = testing_support::UnprivilegedUser();
    ASSERT_TRUE(other);
    Put("mine", {1});
    Put("theirs", {2});
    ASSERT_EQ(chown(Path("theirs").c_str(), other->uid, other->gid), 0);
    ASSERT_EQ(symlink(Path("mine").c_str(), Path("their-link").c_str()), 0);
    // lchown changes the link itself; chown would follow it and give away "mine".
    ASSERT_EQ(lchown(Path("their-link").c_str(), other->uid, other->gid), 0);
    ASSERT_EQ(symlink(Path("theirs").c_str(), Path("link-to-theirs").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"their-link", "is a link that belongs to user "},
        {"link-to-theirs", "is a link to " + Path("theirs") + ", which belongs to user "},
    };
    for (const auto& [name, cause] : cases) {
        std::string why;
        EXPECT_FALSE(WriteFileAtomic(Path(name), Bytes{9}, &why)) << name;
        // Only the start is compared, because the user's number follows and differs between
        // systems.
        EXPECT_TRUE(why.starts_with(cause)) << why;
    }
    EXPECT_EQ(ReadFile(Path("mine")), Bytes{1});
    EXPECT_EQ(ReadFile(Path("theirs")), Bytes{2});
    // The two files and the two links, with no temporary file beside them.
    EXPECT_EQ(Entries(folder_).size(), 4u);
}

// A file its owner may not write stays as it is, for the superuser too, whom access(2) lets.
TEST_F(FilesAsAUser, WriteLeavesAReadOnlyFileAlone) {
    Put("settings", {5});
    ASSERT_EQ(chmod(Path("settings").c_str(), 0444), 0);
    Own("settings");
    const auto write = [&] {
        std::string why;
        // Gives the reason or "written" as one text, so the same check serves for both users.
        return WriteFileAtomic(Path("settings"), Bytes{1}, &why) ? "written" : why;
    };
    const std::string readOnly = "it is read-only, as its owner has no write permission on it";
    EXPECT_EQ(testing_support::RunUnprivileged([&] { return write() == readOnly ? 0 : 1; }), 0);
    // Now as the user running the tests. If that is root, the system would allow the write, so the
    // refusal has to come from looking at the permission bits.
    EXPECT_EQ(write(), readOnly) << "as user " << geteuid();
    EXPECT_EQ(ReadFile(Path("settings")), Bytes{5});
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"settings"});
}

} // namespace
} // namespace platform
