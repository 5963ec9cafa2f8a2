#pragma once
// Files and embedded files. A path that starts with "incbin::" names a file compiled into the
// executable (see embedded_files.h) and is read from memory; every other path is a file on disk.
// Loaders of images, fonts and sounds all read through ReadFile (fonts through ReadFileBytes,
// which leaves an embedded file where it is), so they accept both kinds.
// Reading never blocks on what is not a regular file (a FIFO, a device): it is refused after a
// non-blocking open. Writing replaces a file atomically and never leaves a half-written one; it
// creates every file of its own with O_EXCL and O_NOFOLLOW, so never through a planted link.
// Left out on purpose: any write that is not a whole replacement or a new file.
#include "platform/files/own_files.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

enum class FileType { None, File, Directory };

// What the path is: nothing (absent, or neither a regular file nor a directory), a regular
// file, or a directory. Embedded files count as regular files.
FileType GetFileType(const std::string& path);

struct FileRead {
    std::optional<Bytes> bytes; // the whole content, or nullopt
    bool absent = false;        // nothing at the path: not an error
    std::string problem;        // otherwise why there are no bytes, for a message
    uint32_t mode = 0;          // with the bytes of a file on disk: its permission bits
};

// The content of a regular file, up to its size when opened, or of an embedded file. Anything
// else is refused: a directory, a FIFO, a device, a file larger than `limit` bytes.
FileRead ReadWholeFile(const std::string& path,
                       uint64_t limit = std::numeric_limits<uint64_t>::max());

// A file looked up once, to be read and written back: the folder of its name and the file that
// the player's own links there finally name, each held open, so that what is put under their
// paths since is never read, written or followed.
struct FilePlace {
    std::string path;    // as given, for messages and the names of backups
    FileInFolder named;  // the name as given: its backups go beside it
    FileInFolder target; // what is read and replaced: `named` itself when that is no link
    std::string problem; // why the file is neither read nor written; empty when it may be
};

// The place of a file of the player's own (own_files.h): its folder, with every folder above it,
// and, through links, its target's folder must be the player's own, or `problem` says which is
// not. A folder that does not exist leaves the file absent, and a write there fails.
FilePlace FindOwnFile(const std::string& path);

// What is at the place, without following a link: as GetFileType says.
FileType GetFileType(const FilePlace& place);

// ReadWholeFile for a file of the player's own, which the game may write back: refused with the
// place's problem, or when the file itself is not the player's own.
FileRead ReadOwnFile(const FilePlace& place, uint64_t limit);
// The same, looked up now.
FileRead ReadOwnFile(const std::string& path, uint64_t limit);

// A regular file (or an embedded one) open for reading at any place, for what is read as a
// stream rather than whole.
class FileReader {
  public:
    explicit FileReader(std::span<const uint8_t> embedded) : embedded_(embedded) {}
    FileReader(int fd, uint64_t size) : fd_(fd), size_(size) {}
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // The size when it was opened.
    uint64_t Size() const { return fd_ < 0 ? embedded_.size() : size_; }
    // Bytes from `offset` into `out`; fewer than asked only at the end or on a read error.
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const;

  private:
    std::span<const uint8_t> embedded_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

struct FileOpen {
    std::optional<FileReader> reader;
    bool absent = false;
    std::string problem;
};

// As ReadWholeFile refuses, but nothing is read yet.
FileOpen OpenFileReader(const std::string& path, uint64_t limit);

// The whole content; nullopt when the file is absent or cannot be read.
std::optional<Bytes> ReadFile(const std::string& path);

// A file's whole content where it can be read without a copy: an embedded file is read where the
// executable holds it, a file on disk is read into memory that this owns.
class FileBytes {
  public:
    explicit FileBytes(std::span<const uint8_t> embedded) : view_(embedded) {}
    // Moving a vector keeps its storage, so the view stays valid when this is moved.
    explicit FileBytes(Bytes owned) : owned_(std::move(owned)), view_(owned_) {}
    FileBytes(FileBytes&&) = default;
    FileBytes& operator=(FileBytes&&) = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::span<const uint8_t> View() const { return view_; }

  private:
    Bytes owned_;
    std::span<const uint8_t> view_;
};

// nullopt as for ReadFile.
std::optional<FileBytes> ReadFileBytes(const std::string& path);

// Replaces (or creates) the file with exactly these bytes, atomically: the data goes to a new
// file "<name>.cadexa-tmp<pid>-<n>" beside it, is flushed, and is then renamed over it. A symbolic
// link is followed only as FollowOwnLinks does (own_files.h), so the link stays and its target is
// replaced in the target's folder. The new file takes the permission bits of the file it
// replaces, or 0644 less the umask when there is none. What exists and is no regular file is
// never replaced. On any failure nothing is changed, `why` (when given) tells the cause, and
// false is returned.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string* why = nullptr);

// Takes a file's bytes in order, piece by piece; false when a piece could not be written.
using ByteSink = std::function<bool(std::span<const uint8_t> piece)>;

// The same with the bytes handed to the sink by `produce` a piece at a time, so that a large
// file is never held whole. `produce` must not throw, and returns false only when the sink did.
bool WriteFileAtomic(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     std::string* why = nullptr);
// The same at a place found before, in the folders found then; nothing when it has a problem.
bool WriteFileAtomic(const FilePlace& place, const std::function<bool(const ByteSink&)>& produce,
                     std::string* why = nullptr);

// Keeps the bytes in a new file "<path>.bak", or in the first of "<path>.bak.1", "<path>.bak.2",
// ... that is free, and returns its name; what is at those names is never replaced or followed,
// but one that is the player's own regular file holding exactly these bytes is named instead of
// making another. The new file is complete before it appears under its name, and its permission
// bits are `mode`'s at most. nullopt, with `why`, when no backup could be made.
std::optional<std::string> WriteBackupFile(const std::string& path, std::span<const uint8_t> bytes,
                                           uint32_t mode, std::string& why);
// The same beside the place's name, in the folder found before.
std::optional<std::string> WriteBackupFile(const FilePlace& place, std::span<const uint8_t> bytes,
                                           uint32_t mode, std::string& why);

// Moves what is at the path, whatever it is and without following it, to the first free name
// of those WriteBackupFile takes, and returns that name; nullopt, with `why`, when it cannot.
// For a file that cannot be mended where it is, so that a fresh one can be written in its place.
std::optional<std::string> MoveAside(const std::string& path, std::string& why);

// Removes what the writers above left when their process died during a write: beside the file
// that the player's own links at the place name, and the backups' beside the name itself. Only the
// player's own regular files named exactly as the writers name them, "<name>.cadexa-tmp<pid>-<n>",
// whose process id is one the system can give and no longer runs.
void RemoveLeftoverTempFiles(const FilePlace& place);

// One line on stderr that names the file and says what is wrong with it, after the
// application's title.
void ReportFileProblem(const std::string& path, const std::string& problem);

} // namespace platform
