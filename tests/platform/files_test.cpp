/*
 * Checks file type queries, whole-file reads, byte streams and atomic writes, on real files and on
 * byte arrays registered under a name and reached with the "incbin::" prefix. A fixture gives each
 * test its own temporary folder and deletes it afterwards. Input is laid down with plain
 * std::ofstream rather than with the functions under test, so an error in writing cannot hide one
 * in reading. After a write the tests compare the content and also the folder's listing, which
 * would show a leftover temporary file.
 */
#include "platform/embedded_files.h"
#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Holds each byte value once, with index i holding i. Zero, line ends and 0xFF are among them, the
// values that string handling, text mode or an end marker would spoil.
Bytes AllByteValues() {
    Bytes bytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

class FilesTest : public testing::Test {
  protected:
    FilesTest() {
        std::string pattern = (fs::temp_directory_path() / "cadexa-files-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern then holds the real name. On failure
        // folder_ stays empty, which SetUp and the destructor both test.
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    // The check sits here because ASSERT macros cannot be used in a constructor. Failing in SetUp
    // also keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no temporary folder"; }
    ~FilesTest() override {
        // Iterating over an empty path would throw, and an exception leaving a destructor ends the
        // process.
        if (folder_.empty()) return;
        // Restore write permission so that a test that took it away can still be cleaned up.
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            if (entry.is_directory()) chmod(entry.path().c_str(), 0700);
        }
        // The iterator yields only what lies below folder_, so the folder itself needs its own
        // chmod.
        chmod(folder_.c_str(), 0700);
        fs::remove_all(folder_);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void Put(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> Entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted to compare with fixed
        // lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t Mode(const std::string& path) {
        struct stat info;
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        // Drops the file type bits: a regular file's 0100640 becomes 0640.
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
    EXPECT_EQ(GetFileType(Path("fifo")), FileType::None);
    // The parent here is a regular file, so the system reports a different error than for an
    // absent name. Both must give None.
    EXPECT_EQ(GetFileType(Path("file/below")), FileType::None);
    EXPECT_EQ(GetFileType("incbin::test/typed"), FileType::File);
    EXPECT_EQ(GetFileType("incbin::test/untyped"), FileType::None);
    EXPECT_EQ(GetFileType("test/typed"), FileType::None);
}

TEST_F(FilesTest, ReadFileGivesTheWholeContentOfDiskAndEmbeddedFiles) {
    Put("bytes", AllByteValues());
    Put("empty", {});
    static const unsigned char embedded[] = {'a', 0, 'b'};
    RegisterEmbeddedFile("test/read", embedded);

    EXPECT_EQ(ReadFile(Path("bytes")), AllByteValues());
    // An empty file is a successful read of zero bytes, distinct from the false result of a failed
    // one.
    EXPECT_EQ(ReadFile(Path("empty")), Bytes{});
    EXPECT_EQ(ReadFile("incbin::test/read"), (Bytes{'a', 0, 'b'}));
}

TEST_F(FilesTest, ReadFileGivesNothingForWhatIsNoReadableFile) {
    fs::create_directory(Path("dir"));
    EXPECT_FALSE(ReadFile(Path("absent")));
    EXPECT_FALSE(ReadFile(Path("dir")));
    EXPECT_FALSE(ReadFile("incbin::test/never-registered"));
}

TEST_F(FilesTest, StreamsReadEveryByteValueFromDiskAndMemory) {
    static const Bytes all = AllByteValues();
    Put("bytes", all);
    RegisterEmbeddedFile("test/stream", all);

    for (const std::string& path : {Path("bytes"), std::string("incbin::test/stream")}) {
        SCOPED_TRACE(path);
        auto stream = OpenRead(path);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->Size(), 256u);
        // Position is checked before each read and Eof must still be false at 255. Byte 0xFF has
        // to come back as 255, since -1 means the end.
        for (int expected = 0; expected < 256; ++expected) {
            ASSERT_FALSE(stream->Eof());
            ASSERT_EQ(stream->Position(), static_cast<uint64_t>(expected));
            ASSERT_EQ(stream->ReadByte(), expected);
        }
        EXPECT_TRUE(stream->Eof());
        EXPECT_EQ(stream->ReadByte(), -1);
        EXPECT_EQ(stream->Position(), 256u);
    }
}

TEST_F(FilesTest, StreamSizeIsMeasuredWhenOpened) {
    Put("growing", {1, 2});
    auto stream = OpenRead(Path("growing"));
    ASSERT_TRUE(stream);
    // The temporary stream closes at the end of this statement, so six bytes are on disk before
    // Size is asked. Size and Eof must still go by the first two.
    std::ofstream(Path("growing"), std::ios::binary | std::ios::app) << "more";
    EXPECT_EQ(stream->Size(), 2u);
    stream->ReadByte();
    stream->ReadByte();
    EXPECT_TRUE(stream->Eof());
}

TEST_F(FilesTest, OpenReadRefusesWhatIsNoReadableFile) {
    fs::create_directory(Path("dir"));
    EXPECT_FALSE(OpenRead(Path("absent")));
    EXPECT_FALSE(OpenRead(Path("dir")));
    EXPECT_FALSE(OpenRead("incbin::test/never-registered"));
}

TEST_F(FilesTest, WriteCreatesAFileWithExactlyTheBytes) {
    ASSERT_TRUE(WriteFileAtomic(Path("new"), AllByteValues()));
    EXPECT_EQ(ReadFile(Path("new")), AllByteValues());
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"new"});

    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // new file must have 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(Mode(Path("new")), 0666 & ~mask);
}

TEST_F(FilesTest, WriteReplacesAFileKeepingItsPermissions) {
    // The old content is much longer than the new, so a tail left behind would show.
    Put("settings", Bytes(1000, 'x'));
    ASSERT_EQ(chmod(Path("settings").c_str(), 0640), 0);

    ASSERT_TRUE(WriteFileAtomic(Path("settings"), {'o', 'k'}));
    EXPECT_EQ(ReadFile(Path("settings")), (Bytes{'o', 'k'}));
    EXPECT_EQ(Mode(Path("settings")), 0640u);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"settings"});
}

TEST_F(FilesTest, WriteOfNothingLeavesAnEmptyFile) {
    Put("settings", {1, 2, 3});
    ASSERT_TRUE(WriteFileAtomic(Path("settings"), {}));
    EXPECT_EQ(ReadFile(Path("settings")), Bytes{});
}

TEST_F(FilesTest, WriteWhereNoFileCanBeMadeFailsAndLeavesNothing) {
    Put("file", {7});
    EXPECT_FALSE(WriteFileAtomic(Path("missing/settings"), {1}));
    EXPECT_FALSE(WriteFileAtomic(Path("file/settings"), {1}));
    EXPECT_FALSE(WriteFileAtomic("incbin::test/anything", {1}));
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"file"});
    EXPECT_EQ(ReadFile(Path("file")), Bytes{7});
}

// The temporary file can be written beside "dir", but a file cannot be renamed over a directory.
// The failure then comes late, with something to clean up.
TEST_F(FilesTest, WriteOverADirectoryFailsAndRemovesItsTemporaryFile) {
    fs::create_directories(Path("dir/inner"));
    EXPECT_FALSE(WriteFileAtomic(Path("dir"), {1}));
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"dir"});
    EXPECT_EQ(Entries(Path("dir")), std::vector<std::string>{"inner"});
}

TEST_F(FilesTest, WriteIntoAFolderWithoutWritePermissionFails) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    fs::create_directory(Path("locked"));
    Put("locked/settings", {5});
    // 0500 still allows listing and reading, but no entry can be created or renamed. The file
    // inside stays writable, so overwriting it in place would succeed and break the expectation
    // below.
    ASSERT_EQ(chmod(Path("locked").c_str(), 0500), 0);
    EXPECT_FALSE(WriteFileAtomic(Path("locked/settings"), {1}));
    EXPECT_FALSE(WriteFileAtomic(Path("locked/other"), {1}));
    EXPECT_EQ(Entries(Path("locked")), std::vector<std::string>{"settings"});
    EXPECT_EQ(ReadFile(Path("locked/settings")), Bytes{5});
}

// Renaming over a file needs write permission on its folder, not on the file, so the refusal
// expected here takes a check of the target's own mode.
TEST_F(FilesTest, WriteLeavesAReadOnlyFileAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    Put("settings", {5});
    ASSERT_EQ(chmod(Path("settings").c_str(), 0444), 0);
    EXPECT_FALSE(WriteFileAtomic(Path("settings"), {1}));
    EXPECT_EQ(ReadFile(Path("settings")), Bytes{5});
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"settings"});
}

} // namespace
} // namespace platform
