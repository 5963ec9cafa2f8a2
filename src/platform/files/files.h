#pragma once
// Files and embedded files. A path that starts with "incbin::" names a file compiled into the
// executable (see embedded_files.h) and is read from memory; every other path is a file on disk.
// Loaders of images, fonts and sounds all read through ReadFile (fonts through ReadFileBytes,
// which leaves an embedded file where it is), so they accept both kinds.
// Reading never blocks on what is not a regular file (a FIFO, a device): it is refused after a
// non-blocking open. Writing replaces a file atomically and never leaves a half-written one.
// Left out on purpose: streamed or partial reads, any write that is not a whole replacement.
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
};

// The content of a regular file, up to its size when opened, or of an embedded file. Anything
// else is refused: a directory, a FIFO, a device, a file larger than `limit` bytes.
FileRead ReadWholeFile(const std::string& path,
                       uint64_t limit = std::numeric_limits<uint64_t>::max());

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
// file "<name>.tmp<pid>-<n>" beside it, is flushed, and is then renamed over it. A symbolic link
// is followed, so the link stays and its target is replaced in the target's folder. The new
// file takes the permission bits of the regular file at `permissionsOf` (the path itself when
// empty), or 0644 less the umask when that is no regular file. What exists and is no regular
// file is never replaced. On any failure nothing is changed, `why` (when given) tells the cause,
// and false is returned.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string* why = nullptr, const std::string& permissionsOf = {});

// Takes a file's bytes in order, piece by piece; false when a piece could not be written.
using ByteSink = std::function<bool(std::span<const uint8_t> piece)>;

// The same with the bytes handed to the sink by `produce` a piece at a time, so that a large
// file is never held whole. `produce` must not throw, and returns false only when the sink did.
bool WriteFileAtomic(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     std::string* why = nullptr, const std::string& permissionsOf = {});

// Removes what WriteFileAtomic left beside the path when its process died during a write:
// regular files named exactly "<name>.tmp<pid>-<n>" whose process no longer runs.
void RemoveLeftoverTempFiles(const std::string& path);

// One line on stderr that names the file and says what is wrong with it, after the
// application's title.
void ReportFileProblem(const std::string& path, const std::string& problem);

} // namespace platform
