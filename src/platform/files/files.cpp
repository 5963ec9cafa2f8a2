#include "platform/files/files.h"

#include "platform/app/app.h"
#include "platform/files/embedded_files.h"
#include "platform/files/own_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The embedded name when the path has the embedded prefix.
std::optional<std::string> EmbeddedName(const std::string& path) {
    if (!path.starts_with(EMBEDDED_PREFIX)) return std::nullopt;
    return path.substr(EMBEDDED_PREFIX.size());
}

std::string SystemError(int error) {
    return std::strerror(error);
}

std::string SizeText(uint64_t bytes) {
    constexpr uint64_t MEGABYTE = 1u << 20;
    if (bytes % MEGABYTE == 0) return std::to_string(bytes / MEGABYTE) + " MB";
    return std::to_string(bytes) + " bytes";
}

FileType TypeOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return FileType::File;
    if (S_ISDIR(info.st_mode)) return FileType::Directory;
    return FileType::None;
}

std::string NotRegular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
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

// What sets the game's temporary files apart from a player's own: no date or version number
// holds it, so a player's "settings.ini.tmp2024-11" is never taken for one.
constexpr char TEMP_MARKER[] = ".cadexa-tmp";

// Whether the folder is open; errno says why not when it is not.
bool Usable(const OpenFolder& folder) {
    if (!folder.IsOpen()) errno = folder.Error() ? folder.Error() : EBADF;
    return folder.IsOpen();
}

// Creates a new file "<name>.cadexa-tmp<pid>-<n>" beside the name that no one else uses, never
// through a link; -1 on failure. Its mode passes through the umask, as for any new file.
int CreateTempFile(const FileInFolder& file, std::string& tempName, mode_t mode) {
    static std::atomic<unsigned> counter = 0;
    if (!Usable(file.folder)) return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName =
            file.name + TEMP_MARKER + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = openat(file.folder.Fd(), tempName.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself survive a crash; failure here loses nothing already written.
void SyncFolder(const OpenFolder& folder) {
    if (folder.IsOpen()) fsync(folder.Fd());
}

// Writes a new temporary file beside the name with what `produce` gives, flushed, with the mode
// given (when `mode` is set); its name, or nullopt with the cause in `why`, and nothing left.
std::optional<std::string> WriteTempFile(const FileInFolder& file,
                                         const std::function<bool(const ByteSink&)>& produce,
                                         const std::optional<mode_t>& mode, std::string* why) {
    std::string tempName;
    // Private while it is written; a file that replaces none gets the usual mode at once.
    const int fd = CreateTempFile(file, tempName, mode ? 0600 : 0644);
    if (fd < 0) {
        Fail(why, SystemError(errno));
        return std::nullopt;
    }
    bool ok = produce([fd](std::span<const uint8_t> piece) { return WriteAll(fd, piece); });
    if (ok && mode) ok = fchmod(fd, *mode) == 0;
    if (ok) ok = fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return tempName;
    unlinkat(file.folder.Fd(), tempName.c_str(), 0);
    Fail(why, SystemError(error));
    return std::nullopt;
}

// A number as std::to_string writes one that fits in 32 bits: decimal, no sign, no leading zero.
bool Decimal(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos &&
           (text.size() == 1 || text.front() != '0');
}

// The largest process id the system gives; the kernel's own ceiling when it cannot be read.
uint64_t PidMax() {
    uint64_t max = 4194304;
    if (FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re")) {
        unsigned long long read = 0;
        if (std::fscanf(file, "%llu", &read) == 1) max = read;
        std::fclose(file);
    }
    return max;
}

// The process id in a temporary file's name after "<name>.cadexa-tmp", when the rest is exactly as
// CreateTempFile makes it, "<pid>-<n>" in decimal without leading zeros, and the id one the
// system can give.
std::optional<pid_t> TempFileOwner(std::string_view rest) {
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !Decimal(rest.substr(0, dash)) ||
        !Decimal(rest.substr(dash + 1)))
        return std::nullopt;
    const uint64_t pid = std::stoull(std::string(rest.substr(0, dash)));
    const uint64_t counter = std::stoull(std::string(rest.substr(dash + 1)));
    if (pid == 0 || pid > PidMax() || counter > std::numeric_limits<unsigned>::max())
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool ProcessEnded(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// Reads a regular file already open, up to the size it has now, into `result`.
void ReadOpenFile(int fd, uint64_t limit, FileRead& result) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        result.problem = "cannot be read (" + SystemError(errno) + ")";
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        result.problem = NotRegular(info);
        return;
    }
    if (static_cast<uint64_t>(info.st_size) > limit) {
        result.problem = "is larger than " + SizeText(limit);
        return;
    }
    // Up to the size measured now: a file that grows meanwhile is read as it was. Reserved rather
    // than sized, so that a large file's memory is written once, by the copy, not zeroed first.
    const size_t size = static_cast<size_t>(info.st_size);
    Bytes bytes;
    bytes.reserve(size);
    std::array<uint8_t, 1 << 16> piece;
    while (bytes.size() < size) {
        const ssize_t n = read(fd, piece.data(), std::min(piece.size(), size - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = "cannot be read (" + SystemError(errno) + ")";
            return;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + n);
    }
    result.bytes = std::move(bytes);
    result.mode = info.st_mode & 0777;
}

// Opens for reading without waiting on a FIFO for a writer, which may never come; the name is
// looked up in the open folder `at`, or from the working folder for AT_FDCWD.
int OpenForReading(int at, const std::string& name, int flags, FileRead& result) {
    const int fd = openat(at, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) {
        result.absent = errno == ENOENT || errno == ENOTDIR;
        result.problem = "cannot be read (" + SystemError(errno) + ")";
    }
    return fd;
}

FileRead Refused(const std::string& problem) {
    FileRead result;
    result.problem = problem;
    return result;
}

// Whether the file holds exactly `bytes` and is the player's own regular file.
bool HoldsExactly(const FileInFolder& file, std::span<const uint8_t> bytes) {
    FileRead read;
    const int fd = OpenForReading(file.folder.Fd(), file.name, O_NOFOLLOW, read);
    if (fd < 0) return false;
    struct stat info;
    const bool own = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                     WhyOthersCanChange(fd).empty() &&
                     static_cast<uint64_t>(info.st_size) == bytes.size();
    if (own) ReadOpenFile(fd, bytes.size(), read);
    close(fd);
    return read.bytes &&
           std::equal(read.bytes->begin(), read.bytes->end(), bytes.begin(), bytes.end());
}

// Removes the player's own regular files in the folder named "<prefix><pid>-<n>", as
// CreateTempFile names them, whose process has ended.
void RemoveLeftovers(const OpenFolder& folder, const std::string& prefix) {
    if (!folder.IsOpen()) return;
    // A descriptor of its own, for the listing to read from the start and close.
    const int listed = openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* entries = fdopendir(listed);
    if (!entries) {
        close(listed);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::optional<pid_t> owner =
            TempFileOwner(std::string_view(name).substr(prefix.size()));
        struct stat info;
        if (owner && fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid() && ProcessEnded(*owner))
            unlinkat(folder.Fd(), name.c_str(), 0);
    }
    closedir(entries);
}

// Plenty for a player's own backups; past that, something else is filling the folder.
constexpr int MAX_BACKUPS = 100;

// "<path>.bak" for 0, else "<path>.bak.<number>".
std::string BackupName(const std::string& path, int number) {
    return path + ".bak" + (number == 0 ? "" : "." + std::to_string(number));
}

std::string NoFreeBackupName(const std::string& path) {
    return "no free name up to " + BackupName(path, MAX_BACKUPS - 1);
}

// Renames in the folder only where nothing stands under the new name; 0 or -1 with errno as
// rename gives.
int RenameNoReplace(const OpenFolder& folder, const std::string& from, const std::string& to) {
    if (!Usable(folder)) return -1;
#ifdef RENAME_NOREPLACE
    return renameat2(folder.Fd(), from.c_str(), folder.Fd(), to.c_str(), RENAME_NOREPLACE);
#else
    // The browser's file system has one process, the game, so nothing comes between the two.
    struct stat info;
    if (fstatat(folder.Fd(), to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(folder.Fd(), from.c_str(), folder.Fd(), to.c_str());
#endif
}

// The file at `path` for the writers that check no folder: its folder as the system finds it,
// and what the player's own links there name.
FilePlace FindAnyFile(const std::string& path) {
    FilePlace place;
    place.path = path;
    place.named = {OpenAnyFolder(FolderOf(path)), NameOf(path)};
    if (std::optional<FileInFolder> target = FollowOwnLinks(place.named, false, place.problem))
        place.target = std::move(*target);
    return place;
}

// Keeps the bytes beside the name as WriteBackupFile says; `path` names it in what is returned.
std::optional<std::string> WriteBackupBeside(const FileInFolder& file, const std::string& path,
                                             std::span<const uint8_t> bytes, uint32_t mode,
                                             std::string& why) {
    const FileInFolder first{file.folder, BackupName(file.name, 0)};
    std::optional<std::string> tempName;
    auto removeTemp = [&] {
        if (tempName) unlinkat(file.folder.Fd(), tempName->c_str(), 0);
    };
    if (!Usable(file.folder)) {
        why = SystemError(errno);
        return std::nullopt;
    }
    for (int number = 0; number < MAX_BACKUPS; ++number) {
        const FileInFolder backup{file.folder, BackupName(file.name, number)};
        struct stat info;
        if (fstatat(file.folder.Fd(), backup.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            if (HoldsExactly(backup, bytes)) {
                removeTemp();
                return BackupName(path, number);
            }
            continue;
        }
        if (errno != ENOENT) {
            why = SystemError(errno);
            break;
        }
        if (!tempName) {
            tempName = WriteTempFile(
                first, [&](const ByteSink& sink) { return sink(bytes); }, mode & 0777, &why);
            if (!tempName) return std::nullopt;
        }
        // Appears whole under its name, and only where nothing is.
        if (RenameNoReplace(file.folder, *tempName, backup.name) == 0) {
            SyncFolder(file.folder);
            return BackupName(path, number);
        }
        if (errno != EEXIST) {
            why = SystemError(errno);
            break;
        }
        // Another start of the game, backing up the same file, got there first.
        if (HoldsExactly(backup, bytes)) {
            removeTemp();
            return BackupName(path, number);
        }
    }
    if (why.empty()) why = NoFreeBackupName(path);
    removeTemp();
    return std::nullopt;
}

} // namespace

FileType GetFileType(const std::string& path) {
    if (auto name = EmbeddedName(path)) {
        return FindEmbeddedFile(*name) ? FileType::File : FileType::None;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return FileType::None;
    return TypeOf(info);
}

FileRead ReadWholeFile(const std::string& path, uint64_t limit) {
    FileRead result;
    if (auto name = EmbeddedName(path)) {
        auto bytes = FindEmbeddedFile(*name);
        if (bytes) result.bytes = Bytes(bytes->begin(), bytes->end());
        result.absent = !bytes;
        return result;
    }
    const int fd = OpenForReading(AT_FDCWD, path, 0, result);
    if (fd < 0) return result;
    ReadOpenFile(fd, limit, result);
    close(fd);
    return result;
}

FilePlace FindOwnFile(const std::string& path) {
    FilePlace place;
    place.path = path;
    const std::string folder = FolderOf(path);
    FolderOpening opening = OpenOwnFolder(folder);
    if (!opening.problem.empty()) {
        place.problem = "is in " + folder + ", which " + opening.problem;
        return place;
    }
    place.named = {std::move(opening.folder), NameOf(path)};
    if (std::optional<FileInFolder> target = FollowOwnLinks(place.named, true, place.problem))
        place.target = std::move(*target);
    return place;
}

FileType GetFileType(const FilePlace& place) {
    struct stat info;
    if (!place.problem.empty() || !place.target.folder.IsOpen() ||
        fstatat(place.target.folder.Fd(), place.target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) !=
            0)
        return FileType::None;
    return TypeOf(info);
}

FileRead ReadOwnFile(const FilePlace& place, uint64_t limit) {
    if (!place.problem.empty()) return Refused(place.problem);
    FileRead result;
    const FileInFolder& target = place.target;
    if (!target.folder.IsOpen()) {
        result.absent = target.folder.Error() == ENOENT || target.folder.Error() == ENOTDIR;
        result.problem = "cannot be read (" + SystemError(target.folder.Error()) + ")";
        return result;
    }
    // Not through a link put there since the links were looked at.
    const int fd = OpenForReading(target.folder.Fd(), target.name, O_NOFOLLOW, result);
    if (fd < 0) return result;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        if (const std::string why = WhyOthersCanChange(fd); !why.empty()) result.problem = why;
    if (result.problem.empty()) ReadOpenFile(fd, limit, result);
    close(fd);
    return result;
}

FileRead ReadOwnFile(const std::string& path, uint64_t limit) {
    if (EmbeddedName(path)) return ReadWholeFile(path, limit);
    return ReadOwnFile(FindOwnFile(path), limit);
}

FileReader::FileReader(FileReader&& other) noexcept
    : embedded_(other.embedded_), fd_(other.fd_), size_(other.size_) {
    other.fd_ = -1;
}

FileReader::~FileReader() {
    if (fd_ >= 0) close(fd_);
}

size_t FileReader::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    if (offset >= Size()) return 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(out.size(), Size() - offset));
    if (fd_ < 0) {
        std::memcpy(out.data(), embedded_.data() + offset, count);
        return count;
    }
    size_t got = 0;
    while (got < count) {
        const ssize_t n =
            pread(fd_, out.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

FileOpen OpenFileReader(const std::string& path, uint64_t limit) {
    FileOpen result;
    if (auto name = EmbeddedName(path)) {
        const auto bytes = FindEmbeddedFile(*name);
        result.absent = !bytes;
        if (bytes) result.reader.emplace(*bytes);
        return result;
    }
    FileRead opened;
    const int fd = OpenForReading(AT_FDCWD, path, 0, opened);
    result.absent = opened.absent;
    result.problem = opened.problem;
    if (fd < 0) return result;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        result.problem = "cannot be read (" + SystemError(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = NotRegular(info);
    } else if (static_cast<uint64_t>(info.st_size) > limit) {
        result.problem = "is larger than " + SizeText(limit);
    } else {
        result.reader.emplace(fd, static_cast<uint64_t>(info.st_size));
        return result;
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

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* why) {
    return WriteFileAtomic(
        path, [&](const ByteSink& sink) { return sink(bytes); }, why);
}

bool WriteFileAtomic(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     std::string* why) {
    if (EmbeddedName(path)) return Fail(why, "is embedded in the program and read-only");
    return WriteFileAtomic(FindAnyFile(path), produce, why);
}

bool WriteFileAtomic(const FilePlace& place, const std::function<bool(const ByteSink&)>& produce,
                     std::string* why) {
    if (!place.problem.empty()) return Fail(why, place.problem);
    const FileInFolder& target = place.target;
    if (!Usable(target.folder)) return Fail(why, SystemError(errno));
    const int folder = target.folder.Fd();
    struct stat old;
    const bool replacing = fstatat(folder, target.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacing && errno != ENOENT) return Fail(why, SystemError(errno));
    if (replacing && !S_ISREG(old.st_mode)) return Fail(why, NotRegular(old));
    // A file its owner made read-only stays as it is, for the superuser too, whom access(2)
    // always lets write.
    if (replacing && !(old.st_mode & S_IWUSR))
        return Fail(why, "it is read-only, as its owner has no write permission on it");
    if (replacing && faccessat(folder, target.name.c_str(), W_OK, 0) != 0)
        return Fail(why, SystemError(errno));
    const std::optional<mode_t> mode =
        replacing ? std::optional<mode_t>(old.st_mode & 0777) : std::nullopt;
    const std::optional<std::string> tempName = WriteTempFile(target, produce, mode, why);
    if (!tempName) return false;
    if (renameat(folder, tempName->c_str(), folder, target.name.c_str()) != 0) {
        const int error = errno;
        unlinkat(folder, tempName->c_str(), 0);
        return Fail(why, SystemError(error));
    }
    SyncFolder(target.folder);
    return true;
}

std::optional<std::string> WriteBackupFile(const std::string& path, std::span<const uint8_t> bytes,
                                           uint32_t mode, std::string& why) {
    return WriteBackupBeside({OpenAnyFolder(FolderOf(path)), NameOf(path)}, path, bytes, mode, why);
}

std::optional<std::string> WriteBackupFile(const FilePlace& place, std::span<const uint8_t> bytes,
                                           uint32_t mode, std::string& why) {
    if (!place.problem.empty()) {
        why = place.problem;
        return std::nullopt;
    }
    return WriteBackupBeside(place.named, place.path, bytes, mode, why);
}

std::optional<std::string> MoveAside(const std::string& path, std::string& why) {
    const OpenFolder folder = OpenAnyFolder(FolderOf(path));
    const std::string name = NameOf(path);
    for (int number = 0; number < MAX_BACKUPS; ++number) {
        if (RenameNoReplace(folder, name, BackupName(name, number)) == 0) {
            SyncFolder(folder);
            return BackupName(path, number);
        }
        if (errno != EEXIST) {
            why = SystemError(errno);
            return std::nullopt;
        }
    }
    why = NoFreeBackupName(path);
    return std::nullopt;
}

void RemoveLeftoverTempFiles(const FilePlace& place) {
    if (!place.problem.empty()) return;
    RemoveLeftovers(place.target.folder, place.target.name + TEMP_MARKER);
    // A backup's temporary file is made beside the name, never through a link.
    RemoveLeftovers(place.named.folder, place.named.name + ".bak" + TEMP_MARKER);
}

void ReportFileProblem(const std::string& path, const std::string& problem) {
    const std::string& title = AppTitle();
    const std::string line = (title.empty() ? "" : title + ": ") + path + ": " + problem + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace platform
