/*
 * Splits "Key=value" arguments, finds keys in the two settings tables, and tries each change on
 * scratch documents, so that ApplyChanges touches the real one only after SettingChangeRefusal
 * returns nothing.
 */
#include "cadexa/setting_changes.h"

namespace cadexa {

std::optional<SettingChange> ParseSettingChange(const std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // "String=a=b" gives the value "a=b"; "Width=" gives an empty one, which StoreDefaults would
    // later replace with "500".
    return SettingChange{platform::ToText(argument.substr(0, equals)),
                         platform::ToText(argument.substr(equals + 1))};
}

std::optional<size_t> SettingIndex(const Text& key) {
    for (size_t index = 0; index < SETTING_DEFAULTS.size(); ++index)
        if (key == SETTING_DEFAULTS[index].key) return index;
    return std::nullopt;
}

std::optional<size_t> OptionalIndex(const Text& key) {
    for (size_t index = 0; index < OPTIONAL_SETTINGS.size(); ++index)
        if (key == OPTIONAL_SETTINGS[index].key) return index;
    return std::nullopt;
}

// ApplyChanges dereferences OptionalIndex unchecked, so an unknown key must be refused here.
std::optional<std::string> SettingChangeRefusal(const SettingChange& change) {
    const std::optional<size_t> index = SettingIndex(change.key);
    // Searched only when the first table lacks the key; past the next check exactly one index is
    // set, which the section choice relies on.
    const std::optional<size_t> optional = index ? std::nullopt : OptionalIndex(change.key);
    if (!index && !optional) return "there is no such setting";
    // Written and read again exactly as a start would.
    const Text section =
        index ? SETTING_DEFAULTS[*index].section : OPTIONAL_SETTINGS[*optional].section;
    const auto written = TTarnIni::Create(Text());
    written->AddSection(section)->SetValue(change.key, change.value);
    const platform::Bytes bytes = written->GetIniBytes();
    const auto read = TTarnIni::Create(Text());
    const std::string lost = read->LoadBytes(bytes);
    // A load that reports nothing is not enough: the value must also compare equal.
    if (lost.empty() && read->GetSectionValue(section, change.key) == change.value)
        return std::nullopt;
    return "the file would not read the value back as given";
}

} // namespace cadexa
