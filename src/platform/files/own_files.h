#pragma once
// Whether a file or folder is the player's own, so that another local user cannot have the game
// read or write through what they planted. The player is this process's user. A file or folder
// is the player's own when it belongs to the player or to root and no one else may write it:
// neither every user, nor a group other than the player's private one (named as the player,
// the player's primary group, no members listed), nor anyone an access ACL lets write. A
// folder is the player's own only when every folder above it is too, up to the player's home
// or the root; a folder above that others may write counts only with its sticky bit, as then
// no one but the owners of its entries may replace them. A symbolic link is followed only when
// the player owns the link and what it finally names.
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The folder that holds `path`: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);
// The name after the folder's: the whole path when there is no folder.
std::string NameOf(const std::string& path);

// A folder held open by its descriptor, shared by copies and closed with the last; or, when it
// could not be opened, the system's error. What is put under its path later is never used
// through it.
class OpenFolder {
  public:
    OpenFolder() = default;
    OpenFolder(int fd, std::string path);
    static OpenFolder Failed(int error);

    bool IsOpen() const { return fd_ != nullptr; }
    int Fd() const { return fd_ ? *fd_ : -1; }
    // Why it is not open, as errno gives it.
    int Error() const { return error_; }
    // The path it was found at, for messages and for the names of what it holds.
    const std::string& Path() const { return path_; }
    // The same folder, known by another path.
    OpenFolder Named(std::string path) const;

  private:
    std::shared_ptr<const int> fd_;
    int error_ = 0;
    std::string path_;
};

// A name in an open folder.
struct FileInFolder {
    OpenFolder folder;
    std::string name;

    std::string Path() const;
};

struct FolderOpening {
    OpenFolder folder;   // not open when refused
    std::string problem; // why it is refused; empty when it is open or absent
};

// Opens the folder once, from the root down, each folder on the way with O_NOFOLLOW, taking a
// link only as a link and checking it and every folder passed as the rule above says. Refused,
// with the reason as WhyOthersCanChangeFolder gives it, when one of them is not the player's
// own; absent (not open, no problem) when the folder does not exist.
FolderOpening OpenOwnFolder(const std::string& folder);

// Opens the folder as the system finds it, links and all, checking nothing.
OpenFolder OpenAnyFolder(const std::string& folder);

// Why someone other than the player or root could change the file or folder open at `fd`;
// empty when no one else can.
std::string WhyOthersCanChange(int fd);

// The same for a folder, looked up through links, and for every folder above it, as named and
// as the links resolve, up to the player's home or the root: "can be written by every user" for
// the folder itself, "is inside /a, which belongs to user x" for one above it. Empty as well
// when the folder does not exist.
std::string WhyOthersCanChangeFolder(const std::string& folder);

// What the links at the name finally name, or nullopt with `problem` saying why they are not
// followed: a link someone else owns, a target someone else owns, a loop, and with
// `ownFolders` a target's folder that is not the player's own. A name that is no link comes
// back as it is; so does a link to nothing, which names the file to create. Every folder a link
// leads into is opened once, as OpenOwnFolder or OpenAnyFolder does.
std::optional<FileInFolder> FollowOwnLinks(const FileInFolder& file, bool ownFolders,
                                           std::string& problem);

} // namespace platform
