/*
 * Serves reads from memory for embedded names and from disk for the rest, and replaces disk files
 * through a temporary one. Each public call tests the prefix first, so an embedded name never
 * reaches the file system. Disk reads go through OpenRegularFile, which turns away folders and
 * devices and measures the size. A write keeps a fixed order: fill the temporary file, set its
 * mode, flush, close, rename, then flush the folder; a failure up to the rename removes the
 * temporary file.
 */
#include "platform/files.h"

#include "platform/embedded_files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The embedded name when the path has the embedded prefix.
std::optional<std::string> EmbeddedName(const std::string& path) {
    if (!path.starts_with(EMBEDDED_PREFIX)) return std::nullopt;
    return path.substr(EMBEDDED_PREFIX.size());
}

class MemoryReadStream : public ReadStream {
  public:
    // Keeps a view, not a copy, so the bytes must outlive the stream.
    explicit MemoryReadStream(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    uint64_t Position() const override { return position_; }
    int ReadByte() override { return position_ < bytes_.size() ? bytes_[position_++] : -1; }

  private:
    std::span<const unsigned char> bytes_;
    size_t position_ = 0;
};

class DiskReadStream : public ReadStream {
  public:
    // Takes over the open file and closes it when destroyed.
    DiskReadStream(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
    ~DiskReadStream() override { std::fclose(file_); }
    DiskReadStream(const DiskReadStream&) = delete;
    DiskReadStream& operator=(const DiskReadStream&) = delete;

    uint64_t Size() const override { return size_; }
    uint64_t Position() const override { return position_; }
    int ReadByte() override {
        int byte = std::fgetc(file_);
        // The end and a read error both give -1 and leave position_ where it was.
        if (byte != EOF) ++position_;
        return byte == EOF ? -1 : byte;
    }

  private:
    std::FILE* file_;
    uint64_t size_;
    uint64_t position_ = 0;
};

// A regular file opened for reading together with its size, or nullptr.
std::FILE* OpenRegularFile(const std::string& path, uint64_t& size) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    struct stat info;
    // The type is asked of the open file, not of the path, so it belongs to what will be read.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    size = static_cast<uint64_t>(info.st_size);
    return file;
}

bool WriteAll(int fd, const Bytes& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        // A signal that came before any byte was written is no failure; the same piece is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take less than it was offered: if 4 of 10 bytes went, the next round offers
        // the last 6.
        written += static_cast<size_t>(n);
    }
    return true;
}

// Creates a new file beside path that no one else uses; -1 on failure. The mode passes
// through the umask, as for any newly created file.
int CreateTempFile(const std::string& path, std::string& tempPath) {
    // Atomic, so two threads saving at once draw different numbers; the process id keeps processes
    // apart.
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes a taken name fail with EEXIST, which moves on to the next number; any other
        // error ends the tries.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself survive a crash; failure here loses nothing already written.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

FileType GetFileType(const std::string& path) {
    if (auto name = EmbeddedName(path)) {
        return FindEmbeddedFile(*name) ? FileType::File : FileType::None;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return FileType::None;
    if (S_ISREG(info.st_mode)) return FileType::File;
    if (S_ISDIR(info.st_mode)) return FileType::Directory;
    return FileType::None;
}

std::optional<Bytes> ReadFile(const std::string& path) {
    if (auto name = EmbeddedName(path)) {
        auto bytes = FindEmbeddedFile(*name);
        if (!bytes) return std::nullopt;
        return Bytes(bytes->begin(), bytes->end());
    }
    uint64_t size = 0;
    std::FILE* file = OpenRegularFile(path, size);
    if (!file) return std::nullopt;
    Bytes bytes;
    // The size is only a hint: the loop reads to the end, so a file that grew since is still read
    // whole.
    bytes.reserve(size);
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must
    // be asked before the close.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

std::unique_ptr<ReadStream> OpenRead(const std::string& path) {
    if (auto name = EmbeddedName(path)) {
        auto bytes = FindEmbeddedFile(*name);
        if (!bytes) return nullptr;
        return std::make_unique<MemoryReadStream>(*bytes);
    }
    uint64_t size = 0;
    std::FILE* file = OpenRegularFile(path, size);
    if (!file) return nullptr;
    return std::make_unique<DiskReadStream>(file, size);
}

bool WriteFileAtomic(const std::string& path, const Bytes& bytes) {
    // Embedded files are read-only.
    if (EmbeddedName(path)) return false;
    struct stat old;
    bool replacing = stat(path.c_str(), &old) == 0;
    // A file its owner made read-only stays as it is, as it would for a plain open for writing.
    if (replacing && S_ISREG(old.st_mode) && access(path.c_str(), W_OK) != 0) return false;

    std::string tempPath;
    int fd = CreateTempFile(path, tempPath);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    // fchmod ignores the umask, which may have cut the mode at creation, so an old 0664 stays
    // 0664.
    if (ok && replacing) ok = fchmod(fd, old.st_mode & 07777) == 0;
    // Without a flush before the rename, a crash could leave the name on a file whose data never
    // reached the disk.
    if (ok) ok = fsync(fd) == 0;
    // Closed whatever went before, and a late write error may show only here.
    if (close(fd) != 0) ok = false;
    if (ok) ok = std::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

} // namespace platform
