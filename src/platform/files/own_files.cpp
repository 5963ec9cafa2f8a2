#include "platform/files/own_files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Links within links are followed this deep, as the system itself does.
constexpr int MAX_LINKS = 40;

bool Trusted(uid_t user) {
    return user == geteuid() || user == 0;
}

std::string UserName(uid_t user) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return "user " + std::string(found->pw_name);
    return "user " + std::to_string(user);
}

std::optional<uid_t> UserNamed(const char* name) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return found->pw_uid;
}

// Whether the group holds no one but the player (and root), as listed members or as users whose
// primary group it is. An empty group does not count: who writes through it is unknown.
bool OnlyThePlayerIn(gid_t gid, std::string& name) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(65536);
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        name = std::to_string(gid);
        return false;
    }
    name = found->gr_name;
    bool anyone = false;
    for (char** member = found->gr_mem; *member; ++member) {
        const std::optional<uid_t> user = UserNamed(*member);
        if (!user || !Trusted(*user)) return false;
        anyone = true;
    }
    bool others = false;
    setpwent();
    for (const passwd* user = getpwent(); user && !others; user = getpwent()) {
        if (user->pw_gid != gid) continue;
        others = !Trusted(user->pw_uid);
        anyone = true;
    }
    endpwent();
    return anyone && !others;
}

} // namespace

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WhyOthersCanChange(const struct stat& info) {
    if (!Trusted(info.st_uid)) return "belongs to " + UserName(info.st_uid);
    if (info.st_mode & S_IWOTH) return "can be written by every user";
    std::string group;
    if ((info.st_mode & S_IWGRP) && !OnlyThePlayerIn(info.st_gid, group))
        return "can be written by the users of group " + group;
    return "";
}

std::string WhyOthersCanChangeFolder(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return "";
    return WhyOthersCanChange(info);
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
