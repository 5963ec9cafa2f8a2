#pragma once
// Files and embedded files. A path that starts with "incbin::" names a file compiled into the
// executable (see embedded_files.h) and is opened read-only from memory; every other path is a
// file on disk. Loaders of images, fonts and sounds all read through ReadFile, so they accept
// both kinds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

enum class FileType { None, File, Directory };

// What the path is: nothing (absent, or neither a regular file nor a directory), a regular
// file, or a directory. Embedded files count as regular files.
FileType GetFileType(const std::string& path);

// The whole content; nullopt when the file is absent or cannot be read.
std::optional<Bytes> ReadFile(const std::string& path);

// A byte stream for reading; its size is measured once, when it is opened.
class ReadStream {
  public:
    virtual ~ReadStream() = default;
    virtual uint64_t Size() const = 0;
    virtual uint64_t Position() const = 0;
    // The next byte 0..255, or -1 at the end of the data.
    virtual int ReadByte() = 0;
    bool Eof() const { return Position() >= Size(); }
};

// nullptr when the path cannot be opened for reading.
std::unique_ptr<ReadStream> OpenRead(const std::string& path);

// Replaces (or creates) the file with exactly these bytes, atomically: the data goes to a new
// file in the same folder, is flushed, and is then renamed over the old one, whose permission
// bits it keeps. On any failure the old file is untouched and false is returned.
bool WriteFileAtomic(const std::string& path, const Bytes& bytes);

} // namespace platform
