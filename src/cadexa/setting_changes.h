#pragma once
// New values for the game's settings, given from outside the file (the browser's settings form
// or its address) and written into the settings file the way the player would have typed them.
// A value goes in only when the file's own reader would read the same text back: a line break,
// a comment mark or blanks around it would otherwise change the value or add lines of their
// own, so such a value is refused and the file keeps what it held.
#include "cadexa/settings.h"

#include <optional>
#include <string>

namespace cadexa {

struct SettingChange {
    Text key; // one of the eight keys or an optional one, in the tables' letter case
    Text value;
};

// "Key=value", the key up to the first "="; nothing without one.
std::optional<SettingChange> ParseSettingChange(const std::string& argument);

// The table's index of the key; nothing for a key that is not one of the eight.
std::optional<size_t> SettingIndex(const Text& key);
// The row of an optional setting's key; nothing for a key that is not one of them.
std::optional<size_t> OptionalIndex(const Text& key);

// Why the file cannot take the change as given, or nothing when it can.
std::optional<std::string> SettingChangeRefusal(const SettingChange& change);

} // namespace cadexa
