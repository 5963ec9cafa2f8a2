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
#include <optional>
#include <string>

namespace platform {

// The folder that holds `path`: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);

// Why someone other than the player or root could change the file or folder open at `fd`;
// empty when no one else can.
std::string WhyOthersCanChange(int fd);

// The same for a folder, looked up through links, and for every folder above it, as named and
// as the links resolve, up to the player's home or the root: "can be written by every user" for
// the folder itself, "is inside /a, which belongs to user x" for one above it. Empty as well
// when the folder does not exist.
std::string WhyOthersCanChangeFolder(const std::string& folder);

// The path that the links at `path` finally name, or nullopt with `problem` saying why they are
// not followed: a link someone else owns, a target someone else owns, a loop. A path that is no
// link comes back as it is; so does a link to nothing, which names the path to create.
std::optional<std::string> FollowOwnLinks(const std::string& path, std::string& problem);

} // namespace platform
