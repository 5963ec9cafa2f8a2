#include "platform/files/embedded_files.h"

#include <map>

namespace platform {
namespace {

// Built on first use, so registrations from static initialisers of any order find it ready.
std::map<std::string, std::span<const unsigned char>>& Registry() {
    static std::map<std::string, std::span<const unsigned char>> registry;
    return registry;
}

} // namespace

void RegisterEmbeddedFile(const std::string& name, std::span<const unsigned char> bytes) {
    Registry()[name] = bytes;
}

std::optional<std::span<const unsigned char>> FindEmbeddedFile(const std::string& name) {
    auto found = Registry().find(name);
    if (found == Registry().end()) return std::nullopt;
    return found->second;
}

} // namespace platform
