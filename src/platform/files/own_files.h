#pragma once
// Whether a file or folder is the player's own, so that another local user cannot have the game
// read or write through what they planted. The player is this process's user. A file or folder
// is the player's own when it belongs to the player or to root and no one else may write it;
// group write counts as no one else's only where the player alone is in that group. A symbolic
// link is followed only when the player owns the link and what it finally names.
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

// The folder that holds `path`: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);

// Why someone other than the player or root could change what `info` describes; empty when no
// one else can.
std::string WhyOthersCanChange(const struct stat& info);

// The same for a folder, looked up through links; empty as well when the folder does not exist.
std::string WhyOthersCanChangeFolder(const std::string& folder);

// The path that the links at `path` finally name, or nullopt with `problem` saying why they are
// not followed: a link someone else owns, a target someone else owns, a loop. A path that is no
// link comes back as it is; so does a link to nothing, which names the path to create.
std::optional<std::string> FollowOwnLinks(const std::string& path, std::string& problem);

} // namespace platform
