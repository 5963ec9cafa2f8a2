#pragma once
// Files compiled into the executable. The build turns asset files into sources that call
// RegisterEmbeddedFile at start-up; ReadFile then finds them as "incbin::" + name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

constexpr std::string_view EMBEDDED_PREFIX = "incbin::";

// Registers (or replaces) the bytes under name. The bytes must outlive the program.
void RegisterEmbeddedFile(const std::string& name, std::span<const unsigned char> bytes);

// The bytes registered under name (without the prefix), if any.
std::optional<std::span<const unsigned char>> FindEmbeddedFile(const std::string& name);

} // namespace platform
