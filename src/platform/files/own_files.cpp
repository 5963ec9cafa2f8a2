#include "platform/files/own_files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Links within links are followed this deep, as the system itself does.
constexpr int MAX_LINKS = 40;

// The access ACL as the kernel keeps it in this attribute: a 4-byte version, then 8-byte
// entries of tag (16 bits), permissions (16 bits) and user or group id (32 bits), little-endian.
constexpr char ACL_ATTRIBUTE[] = "system.posix_acl_access";
constexpr size_t ACL_HEADER = 4;
constexpr size_t ACL_ENTRY = 8;
constexpr uint16_t ACL_NAMED_USER = 0x02;
constexpr uint16_t ACL_OWNING_GROUP = 0x04;
constexpr uint16_t ACL_NAMED_GROUP = 0x08;
constexpr uint16_t ACL_MASK = 0x10;
constexpr uint16_t ACL_WRITE = 0x02;

using AclBytes = std::vector<uint8_t>;

bool Trusted(uid_t user) {
    return user == geteuid() || user == 0;
}

struct Account {
    std::string name;
    gid_t group = 0;
    std::string home;
};

std::optional<Account> AccountOf(uid_t user) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return Account{found->pw_name, found->pw_gid, found->pw_dir ? found->pw_dir : ""};
}

std::string UserName(uid_t user) {
    const std::optional<Account> account = AccountOf(user);
    return "user " + (account ? account->name : std::to_string(user));
}

// Whether the group is the player's private one: named as the player, the player's primary
// group, and no one listed in it. Who else has it as their primary group is not looked up, as
// that walks every account; a group made for the player alone has no one else. `name` is the
// group's name for a message.
bool PlayersPrivateGroup(gid_t gid, std::string& name) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(65536);
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        name = std::to_string(gid);
        return false;
    }
    name = found->gr_name;
    const std::optional<Account> player = AccountOf(geteuid());
    return player && player->group == gid && player->name == name && !found->gr_mem[0];
}

uint32_t LittleEndian(const AclBytes& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

// Who else the access ACL lets write, after its mask; empty when no one.
std::string WhyTheAclLetsOthersWrite(const AclBytes& acl, gid_t owningGroup) {
    uint32_t mask = ACL_WRITE;
    for (size_t at = ACL_HEADER; at + ACL_ENTRY <= acl.size(); at += ACL_ENTRY)
        if (LittleEndian(acl, at, 2) == ACL_MASK) mask = LittleEndian(acl, at + 2, 2);
    for (size_t at = ACL_HEADER; at + ACL_ENTRY <= acl.size(); at += ACL_ENTRY) {
        const uint32_t tag = LittleEndian(acl, at, 2);
        if (!(LittleEndian(acl, at + 2, 2) & mask & ACL_WRITE)) continue;
        const uint32_t id = LittleEndian(acl, at + 4, 4);
        if (tag == ACL_NAMED_USER && !Trusted(id))
            return "can be written by " + UserName(id) + ", as its ACL allows";
        std::string group;
        if (tag == ACL_OWNING_GROUP && !PlayersPrivateGroup(owningGroup, group))
            return "can be written by the users of group " + group;
        if (tag == ACL_NAMED_GROUP && !PlayersPrivateGroup(id, group))
            return "can be written by the users of group " + group + ", as its ACL allows";
    }
    return "";
}

// getxattr and fgetxattr; the browser's file system has no extended attributes, nor a call for
// them.
template <typename File>
ssize_t GetAttribute([[maybe_unused]] File file, [[maybe_unused]] const char* name,
                     [[maybe_unused]] void* bytes, [[maybe_unused]] size_t size) {
#ifdef __EMSCRIPTEN__
    errno = ENOTSUP;
    return -1;
#else
    if constexpr (std::is_same_v<File, int>) {
        const ssize_t got = fgetxattr(file, name, bytes, size);
        // A folder open only to pass through (O_PATH) has its attributes read by its name in /proc.
        if (got >= 0 || errno != EBADF) return got;
        return getxattr(("/proc/self/fd/" + std::to_string(file)).c_str(), name, bytes, size);
    } else {
        return getxattr(file, name, bytes, size);
    }
#endif
}

// An access ACL's bytes; none where there is none or the file system keeps none.
template <typename GetAttribute> AclBytes ReadAcl(GetAttribute get) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size <= 0) return {};
        AclBytes acl(static_cast<size_t>(size));
        const ssize_t got = get(acl.data(), acl.size());
        if (got >= 0) {
            acl.resize(static_cast<size_t>(got));
            return acl;
        }
        if (errno != ERANGE) return {};
    }
    return {};
}

// Under a sticky folder's bit (`stickyShields`) others may write the folder but replace only
// what they own, which the folder below it is checked for.
std::string WhyOthersCanChange(const struct stat& info, const AclBytes& acl, bool stickyShields) {
    if (!Trusted(info.st_uid)) return "belongs to " + UserName(info.st_uid);
    if (stickyShields && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) return "";
    if (info.st_mode & S_IWOTH) return "can be written by every user";
    // With an ACL the group bits are its mask, and its entries say who writes.
    if (acl.size() > ACL_HEADER) return WhyTheAclLetsOthersWrite(acl, info.st_gid);
    std::string group;
    if ((info.st_mode & S_IWGRP) && !PlayersPrivateGroup(info.st_gid, group))
        return "can be written by the users of group " + group;
    return "";
}

std::string Resolved(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return "";
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Whether `path` is `folder` or inside it.
bool Within(const std::string& path, const std::string& folder) {
    return path == folder || folder == "/" || path.starts_with(folder + "/");
}

// The names of the path's steps, without empty ones and ".", last first.
std::vector<std::string> StepsLastFirst(const std::string& path) {
    std::vector<std::string> steps;
    for (size_t end = path.size(); end > 0;) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin && path.compare(begin, end - begin, ".") != 0)
            steps.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos) break;
        end = slash;
    }
    return steps;
}

std::optional<std::string> ReadLinkAt(int folder, const std::string& name) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    target.resize(static_cast<size_t>(length));
    return target;
}

constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A folder in the open folder, never through a link.
int OpenFolderIn(int folder, const char* name) {
    const int fd = openat(folder, name, FOLDER_FLAGS);
#ifdef O_PATH
    // One the player may pass through but not list.
    if (fd < 0 && errno == EACCES)
        return openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#endif
    return fd;
}

// Why others could change the folder open at `fd`; one above another (`stickyShields`) counts as
// the player's own with its sticky bit.
std::string WhyOthersCanChangeOpen(int fd, bool stickyShields) {
    struct stat info;
    if (fstat(fd, &info) != 0) return "cannot be looked at (" + std::string(strerror(errno)) + ")";
    const AclBytes acl = ReadAcl(
        [fd](void* bytes, size_t size) { return GetAttribute(fd, ACL_ATTRIBUTE, bytes, size); });
    return WhyOthersCanChange(info, acl, stickyShields);
}

// A folder or link passed on the way down to a folder, and why others could change it.
struct Passed {
    std::string path;
    std::string why;
};

struct Descent {
    OpenFolder folder;          // the folder reached, or the error that stopped the way
    std::vector<Passed> passed; // top down; the last is the folder reached
};

// The way from the root down to the absolute folder, each step opened in the one before it without
// following a link; a link is read and its target walked in turn, from the root or from where
// it stands, as the system would.
Descent Descend(const std::string& absolute) {
    Descent descent;
    std::vector<std::string> pending = StepsLastFirst(absolute);
    OpenFolder at(open("/", FOLDER_FLAGS), "/");
    int links = 0;
    auto fail = [&descent](int error) {
        descent.folder = OpenFolder::Failed(error);
        return std::move(descent);
    };
    if (!at.IsOpen()) return fail(at.Error());
    descent.passed.push_back({"/", WhyOthersCanChangeOpen(at.Fd(), true)});
    while (!pending.empty()) {
        const std::string step = pending.back();
        pending.pop_back();
        if (step == "..") {
            // Back up the way it came, walked again from the root.
            const std::vector<std::string> up = StepsLastFirst(FolderOf(at.Path()));
            pending.insert(pending.end(), up.begin(), up.end());
            at = OpenFolder(open("/", FOLDER_FLAGS), "/");
            if (!at.IsOpen()) return fail(at.Error());
            continue;
        }
        struct stat info;
        if (fstatat(at.Fd(), step.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno);
        const std::string path = Join(at.Path(), step);
        if (S_ISLNK(info.st_mode)) {
            if (++links > MAX_LINKS) return fail(ELOOP);
            descent.passed.push_back(
                {path,
                 Trusted(info.st_uid) ? "" : "is a link that belongs to " + UserName(info.st_uid)});
            const std::optional<std::string> target = ReadLinkAt(at.Fd(), step);
            if (!target) return fail(errno);
            const std::vector<std::string> steps = StepsLastFirst(*target);
            pending.insert(pending.end(), steps.begin(), steps.end());
            if (target->starts_with('/')) {
                at = OpenFolder(open("/", FOLDER_FLAGS), "/");
                if (!at.IsOpen()) return fail(at.Error());
            }
            continue;
        }
        // A link put there since it was looked at is refused here, not followed.
        const int fd = OpenFolderIn(at.Fd(), step.c_str());
        if (fd < 0) return fail(errno);
        at = OpenFolder(fd, path);
        descent.passed.push_back({path, WhyOthersCanChangeOpen(fd, true)});
    }
    // The folder itself has no sticky bit to shield it.
    descent.passed.back().why = WhyOthersCanChangeOpen(at.Fd(), false);
    descent.folder = at;
    return descent;
}
} // namespace

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

OpenFolder::OpenFolder(int fd, std::string path) : path_(std::move(path)) {
    if (fd < 0) {
        error_ = errno;
        return;
    }
    fd_ = std::shared_ptr<const int>(new int(fd), [](const int* open) {
        close(*open);
        delete open;
    });
}

OpenFolder OpenFolder::Failed(int error) {
    OpenFolder folder;
    folder.error_ = error;
    return folder;
}

OpenFolder OpenFolder::Named(std::string path) const {
    OpenFolder named = *this;
    named.path_ = std::move(path);
    return named;
}

std::string FileInFolder::Path() const {
    return Join(folder.Path(), name);
}

FolderOpening OpenOwnFolder(const std::string& folder) {
    FolderOpening opening;
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(folder, error).string();
    if (error) {
        opening.folder = OpenFolder::Failed(error.value());
        opening.problem = "cannot be looked up (" + error.message() + ")";
        return opening;
    }
    Descent descent = Descend(absolute);
    if (!descent.folder.IsOpen()) {
        const int cause = descent.folder.Error();
        opening.folder = OpenFolder::Failed(cause);
        // A folder not there yet has nothing in it to refuse.
        if (cause != ENOENT && cause != ENOTDIR)
            opening.problem = "cannot be looked up (" + std::string(strerror(cause)) + ")";
        return opening;
    }
    // Above the player's home only when the folder is not in it: the folders that hold every
    // home are the system's.
    const std::optional<Account> player = AccountOf(geteuid());
    const std::string home = player && player->home.starts_with('/') ? player->home : "/";
    const std::string resolvedHome = Resolved(home);
    const std::string& reached = descent.folder.Path();
    const bool inHome =
        Within(reached, home) || (!resolvedHome.empty() && Within(reached, resolvedHome));
    auto aboveHome = [&](const std::string& path) {
        return (path != home && Within(home, path)) ||
               (!resolvedHome.empty() && path != resolvedHome && Within(resolvedHome, path));
    };
    // The nearest first, as the player looks for it.
    for (auto passed = descent.passed.rbegin(); passed != descent.passed.rend(); ++passed) {
        const bool itself = passed == descent.passed.rbegin() || passed->path == absolute;
        if (passed->why.empty() || (!itself && inHome && aboveHome(passed->path))) continue;
        opening.folder = OpenFolder::Failed(EACCES);
        opening.problem =
            itself ? passed->why : "is inside " + passed->path + ", which " + passed->why;
        return opening;
    }
    opening.folder = descent.folder.Named(folder);
    return opening;
}

OpenFolder OpenAnyFolder(const std::string& folder) {
    return OpenFolder(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
}

std::string WhyOthersCanChange(int fd) {
    return WhyOthersCanChangeOpen(fd, false);
}

std::string WhyOthersCanChangeFolder(const std::string& folder) {
    return OpenOwnFolder(folder).problem;
}

std::optional<FileInFolder> FollowOwnLinks(const FileInFolder& file, bool ownFolders,
                                           std::string& problem) {
    FileInFolder current = file;
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat info;
        if (!current.folder.IsOpen() ||
            fstatat(current.folder.Fd(), current.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return current;
        if (!S_ISLNK(info.st_mode)) {
            if (hops == 0 || info.st_uid == geteuid()) return current;
            problem =
                "is a link to " + current.Path() + ", which belongs to " + UserName(info.st_uid);
            return std::nullopt;
        }
        if (info.st_uid != geteuid()) {
            problem = (hops == 0 ? "is a link that belongs to "
                                 : "leads through a link that belongs to ") +
                      UserName(info.st_uid);
            return std::nullopt;
        }
        const std::optional<std::string> target = ReadLinkAt(current.folder.Fd(), current.name);
        if (!target) {
            problem = std::strerror(errno);
            return std::nullopt;
        }
        const std::string path =
            target->starts_with('/') ? *target : current.folder.Path() + "/" + *target;
        const std::string folder = FolderOf(path);
        if (ownFolders) {
            FolderOpening opening = OpenOwnFolder(folder);
            if (!opening.problem.empty()) {
                problem = "is a link into " + folder + ", which " + opening.problem;
                return std::nullopt;
            }
            current = {std::move(opening.folder), NameOf(path)};
        } else {
            current = {OpenAnyFolder(folder), NameOf(path)};
        }
    }
    problem = std::strerror(ELOOP);
    return std::nullopt;
}

} // namespace platform
