#include "platform/files/files.h"

#include "platform/app/app.h"
#include "platform/files/embedded_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Links within links are followed this deep, as the system itself does.
constexpr int MAX_LINKS = 40;

// The embedded name when the path has the embedded prefix.
std::optional<std::string> EmbeddedName(const std::string& path) {
    if (!path.starts_with(EMBEDDED_PREFIX)) return std::nullopt;
    return path.substr(EMBEDDED_PREFIX.size());
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SystemError(int error) {
    return std::strerror(error);
}

std::string SizeText(uint64_t bytes) {
    constexpr uint64_t MEGABYTE = 1u << 20;
    if (bytes % MEGABYTE == 0) return std::to_string(bytes / MEGABYTE) + " MB";
    return std::to_string(bytes) + " bytes";
}

std::string NotRegular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
}

// The path that symbolic links finally name; a relative link is read from the link's folder.
// nullopt, with errno set, when the links loop or cannot be read.
std::optional<std::string> FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return std::nullopt;
        target.resize(static_cast<size_t>(length));
        current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool Fail(std::string* why, const std::string& cause) {
    if (why) *why = cause;
    return false;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Creates a new file beside path that no one else uses; -1 on failure. Its mode passes through
// the umask, as for any newly created file.
int CreateTempFile(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself survive a crash; failure here loses nothing already written.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The process id in a name that is exactly "<digits>-<digits>", or nullopt.
std::optional<pid_t> TempFileOwner(const std::string& rest) {
    const size_t dash = rest.find('-');
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 9 &&
               text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

bool ProcessEnded(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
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

FileRead ReadWholeFile(const std::string& path, uint64_t limit) {
    FileRead result;
    if (auto name = EmbeddedName(path)) {
        auto bytes = FindEmbeddedFile(*name);
        if (bytes) result.bytes = Bytes(bytes->begin(), bytes->end());
        result.absent = !bytes;
        return result;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer, which may never come.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.absent = errno == ENOENT || errno == ENOTDIR;
        result.problem = "cannot be read (" + SystemError(errno) + ")";
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        result.problem = "cannot be read (" + SystemError(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = NotRegular(info);
    } else if (static_cast<uint64_t>(info.st_size) > limit) {
        result.problem = "is larger than " + SizeText(limit);
    } else {
        // Up to the size measured now: a file that grows meanwhile is read as it was.
        Bytes bytes(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) result.problem = "cannot be read (" + SystemError(errno) + ")";
                break;
            }
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        if (result.problem.empty()) result.bytes = std::move(bytes);
    }
    close(fd);
    return result;
}

std::optional<Bytes> ReadFile(const std::string& path) {
    return ReadWholeFile(path).bytes;
}

std::optional<FileBytes> ReadFileBytes(const std::string& path) {
    if (auto name = EmbeddedName(path)) {
        auto bytes = FindEmbeddedFile(*name);
        if (!bytes) return std::nullopt;
        return FileBytes(*bytes);
    }
    auto bytes = ReadFile(path);
    if (!bytes) return std::nullopt;
    return FileBytes(std::move(*bytes));
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* why,
                     const std::string& permissionsOf) {
    return WriteFileAtomic(
        path, [&](const ByteSink& sink) { return sink(bytes); }, why, permissionsOf);
}

bool WriteFileAtomic(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     std::string* why, const std::string& permissionsOf) {
    if (EmbeddedName(path)) return Fail(why, "is embedded in the program and read-only");
    const std::optional<std::string> target = FollowLinks(path);
    if (!target) return Fail(why, SystemError(errno));
    struct stat old;
    const bool replacing = lstat(target->c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return Fail(why, SystemError(errno));
    if (replacing && !S_ISREG(old.st_mode)) return Fail(why, NotRegular(old));
    // A file its owner made read-only stays as it is, as it would for a plain open for writing.
    if (replacing && access(target->c_str(), W_OK) != 0) return Fail(why, SystemError(errno));
    struct stat model;
    const std::string& modelPath = permissionsOf.empty() ? *target : permissionsOf;
    const bool keepMode = stat(modelPath.c_str(), &model) == 0 && S_ISREG(model.st_mode);

    std::string tempPath;
    const int fd = CreateTempFile(*target, tempPath);
    if (fd < 0) return Fail(why, SystemError(errno));
    bool ok = produce([fd](std::span<const uint8_t> piece) { return WriteAll(fd, piece); });
    if (ok && keepMode) ok = fchmod(fd, model.st_mode & 07777) == 0;
    if (ok) ok = fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(tempPath.c_str(), target->c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(tempPath.c_str());
        return Fail(why, SystemError(error));
    }
    SyncFolder(FolderOf(*target));
    return true;
}

void RemoveLeftoverTempFiles(const std::string& path) {
    if (EmbeddedName(path)) return;
    const std::optional<std::string> target = FollowLinks(path);
    if (!target) return;
    const std::string prefix = NameOf(*target) + ".tmp";
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(*target), error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename();
        if (!name.starts_with(prefix)) continue;
        const std::optional<pid_t> owner = TempFileOwner(name.substr(prefix.size()));
        std::error_code ignored;
        if (owner && ProcessEnded(*owner) &&
            it->symlink_status(ignored).type() == fs::file_type::regular)
            unlink(it->path().c_str());
    }
}

void ReportFileProblem(const std::string& path, const std::string& problem) {
    const std::string& title = AppTitle();
    const std::string line = (title.empty() ? "" : title + ": ") + path + ": " + problem + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace platform
