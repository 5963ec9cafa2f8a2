#pragma once
// The game's eight settings in "settings.ini": the read-with-default operation, the table of
// sections, keys and defaults in reading order, the conversions into the values the game
// uses, and the start-up sequence that loads the file, completes it and writes it back once.
// Relies on the INI document and on the shared text-to-integer rule. No range is enforced
// here: clamping volume and pace is the game screen's job, and a value that does not convert
// reads as 0. Nothing is written back after start-up.
#include "cadexa/ini.h"
#include "cadexa/optional_settings.h"

#include <array>
#include <cstdint>
#include <span>

namespace cadexa {

inline constexpr char16_t SETTINGS_FILE[] = u"settings.ini";

// The stored value of the key; a missing section, a missing key or an empty value gets the
// default, in the document as well as in the result.
Text IniLoadDef(TTarnIni& ini, const Text& section, const Text& key, const Text& def);

// The eight settings as written in the file, before conversion.
struct SettingTexts {
    Text string;
    Text start;
    Text width;
    Text height;
    Text fullscreen;
    Text x;
    Text soundVolume;
    Text previewTime;
    OptionalValues optional = {}; // the optional sections' keys, checked
};

struct SettingDefault {
    const char16_t* section;
    const char16_t* key;
    const char16_t* def;
    Text SettingTexts::*field;
};

// In reading order, which decides the order in which missing sections are appended.
inline constexpr std::array<SettingDefault, 8> SETTING_DEFAULTS = {{
    {u"Game", u"String", u"pi", &SettingTexts::string},
    {u"Game", u"Start", u"3", &SettingTexts::start},
    {u"Settings", u"Width", u"500", &SettingTexts::width},
    {u"Settings", u"Height", u"400", &SettingTexts::height},
    {u"Settings", u"Fullscreen", u"0", &SettingTexts::fullscreen},
    {u"Settings", u"X", u"5", &SettingTexts::x},
    {u"Settings", u"Sound Volume", u"100", &SettingTexts::soundVolume},
    {u"Settings", u"Preview Time", u"40", &SettingTexts::previewTime},
}};

// Which sequence the String setting names; Own means the setting's text is the sequence.
enum class SequenceChoice { Pi, Planck, Own };

struct GameSettings {
    SequenceChoice sequence = SequenceChoice::Pi;
    Text sequenceText; // the String setting as written, letter case kept
    int32_t start = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t colourDepth = 0; // 0 for a window, 32 per Fullscreen step otherwise
    int32_t x = 0;
    float volume = 0.0f;     // percent / 100, not clamped
    float speedMulti = 0.0f; // Preview Time / 33.333332, not clamped
    OptionalValues optional = {};
};

// Reads the eight settings as IniLoadDef does, in table order.
SettingTexts ReadSettings(TTarnIni& ini);

GameSettings ConvertSettings(SettingTexts texts);

// The eight defaults converted, for a game without a settings file.
GameSettings DefaultSettings();

struct SettingChange;

// Loads the file, reads the eight settings, saves the completed document once (replacing the
// file) and converts the values. The optional settings are read as well, never added; a refused
// one is reported with the file's name. A file that cannot be written changes nothing read. The
// changes are made to the document before it is completed and saved; one the file cannot keep as
// given (setting_changes.h) is left out with a line on stderr.
GameSettings LoadSettingsFile(const Text& filename, std::span<const SettingChange> changes = {});
// The same, with the eight values as the file now holds them, before conversion.
SettingTexts LoadSettingTexts(const Text& filename, std::span<const SettingChange> changes = {});

} // namespace cadexa
