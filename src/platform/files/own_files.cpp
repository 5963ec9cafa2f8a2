#include "platform/files/own_files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    if constexpr (std::is_same_v<File, int>)
        return fgetxattr(file, name, bytes, size);
    else
        return getxattr(file, name, bytes, size);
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

// Why others could change what is at `path`: through links, or the link itself
// (`followLinks` false), whose owner is the one who may point it elsewhere.
std::string WhyOthersCanChangePath(const std::string& path, bool followLinks, bool stickyShields) {
    struct stat info;
    if ((followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) return "";
    if (S_ISLNK(info.st_mode))
        return Trusted(info.st_uid) ? "" : "is a link that belongs to " + UserName(info.st_uid);
    const AclBytes acl = ReadAcl([&](void* bytes, size_t size) {
        return GetAttribute(path.c_str(), ACL_ATTRIBUTE, bytes, size);
    });
    return WhyOthersCanChange(info, acl, stickyShields);
}

std::string Resolved(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return "";
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// The folders above `folder` in its path as given, up to `home` (either spelling) or the root:
// each, as a link or as a folder, must be the player's own.
std::string WhyOthersCanChangeAbove(const std::string& folder, const std::string& home,
                                    const std::string& resolvedHome) {
    for (std::string above = folder; above != "/" && above != home && above != resolvedHome;) {
        above = FolderOf(above);
        if (const std::string why = WhyOthersCanChangePath(above, false, true); !why.empty())
            return "is inside " + above + ", which " + why;
    }
    return "";
}

} // namespace

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WhyOthersCanChange(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return "cannot be looked at (" + std::string(strerror(errno)) + ")";
    const AclBytes acl = ReadAcl(
        [fd](void* bytes, size_t size) { return GetAttribute(fd, ACL_ATTRIBUTE, bytes, size); });
    return WhyOthersCanChange(info, acl, false);
}

std::string WhyOthersCanChangeFolder(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return "";
    if (std::string why = WhyOthersCanChangePath(folder, true, false); !why.empty()) return why;
    std::error_code error;
    const std::string named = std::filesystem::absolute(folder, error).string();
    if (error) return "cannot be looked up (" + error.message() + ")";
    const std::string resolved = Resolved(folder);
    if (resolved.empty()) return "cannot be looked up (" + std::string(strerror(errno)) + ")";
    const std::optional<Account> player = AccountOf(geteuid());
    const std::string home = player && player->home.starts_with('/') ? player->home : "/";
    const std::string resolvedHome = Resolved(home);
    // The folder as named may be a link, which whoever may write its folder may point elsewhere.
    if (std::string why = WhyOthersCanChangePath(named, false, false); !why.empty()) return why;
    if (std::string why = WhyOthersCanChangeAbove(named, home, resolvedHome); !why.empty())
        return why;
    return WhyOthersCanChangeAbove(resolved, home, resolvedHome);
}

std::optional<std::string> FollowOwnLinks(const std::string& path, std::string& problem) {
    std::string current = path;
    bool throughLink = false;
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0) return current;
        if (!S_ISLNK(info.st_mode)) {
            if (!throughLink || info.st_uid == geteuid()) return current;
            problem = "is a link to " + current + ", which belongs to " + UserName(info.st_uid);
            return std::nullopt;
        }
        if (info.st_uid != geteuid()) {
            problem = (current == path ? "is a link that belongs to "
                                       : "leads through a link that belongs to ") +
                      UserName(info.st_uid);
            return std::nullopt;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            problem = std::strerror(errno);
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(length));
        current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
        throughLink = true;
    }
    problem = std::strerror(ELOOP);
    return std::nullopt;
}

} // namespace platform
