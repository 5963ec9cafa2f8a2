#pragma once
// Settings beyond the game's eight, each switching on something the default game does not do.
// They stand in sections of their own in settings.ini and are read when present but never
// added, so a file without them (the first-run file included) is written back exactly as
// before, and a file with them keeps them through the rewrite like any key the game does not
// fill in. A value its row's check refuses gets the row's default and one line naming the file,
// the key, the value and the default; the file keeps what the player wrote.
// A new setting is one row of OPTIONAL_SETTINGS: --help and the manual page list the rows.
#include "cadexa/access_settings.h"
#include "cadexa/ini.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadexa {

struct OptionalSetting {
    const char16_t* section;
    const char16_t* key;
    const char16_t* def; // accepted by `check`
    const char* meaning;
    const char* accepts; // what `check` lets through, as the refusal says it: "0 or 1"
    bool (*check)(const Text& value);
};

// Checks for the rows. Numbers are plain decimal digits, without sign or blanks, that fit in
// 32 bits: a value the player mistyped is refused rather than read as something else.
bool IsSwitch(const Text& value);   // "0" or "1"
bool IsCount(const Text& value);    // 0 or more
bool IsPosition(const Text& value); // 1 or more

// In the order --help lists them.
inline constexpr std::array<OptionalSetting, 9> OPTIONAL_SETTINGS = {{
    {u"Coach", u"Show Miss", u"0",
     "1 frames the key that was expected when a wrong key is pressed, and the right panel "
     "names the character missed and what it should have been until the next answer begins",
     "0 or 1", IsSwitch},
    {u"Coach", u"From", u"1",
     "the character of the sequence the game starts at, 1 the first: previews and answers "
     "begin there, and levels count characters from there",
     "1 or more, within the sequence", IsPosition},
    {u"Coach", u"Preview Tail", u"0",
     "a preview of a longer target shows only its last this many characters, 0 the whole "
     "target; the answer still begins at the first",
     "0 or more", IsCount},
    {u"Coach", u"Group", u"0",
     "the preview pauses one more key's time after every this many characters, 0 never",
     "0 or more", IsCount},
    {u"Coach", u"Records", u"0",
     "1 keeps, for each sequence, the best level, the levels completed, the fails, the time "
     "played and the misses at each character in records.ini (beside settings.ini in a "
     "portable copy, else in $XDG_STATE_HOME/cadexa, by default ~/.local/state/cadexa), and "
     "the right panel shows the best level",
     "0 or 1", IsSwitch},
    {u"Coach", u"Review", u"0",
     "1, with Records=1, starts each game at the stretch of 10 characters missed most, recent "
     "misses counting more, in place of From",
     "0 or 1", IsSwitch},
    {u"Coach", u"Listen", u"0",
     "1 listens to the default microphone in the player's turn and presses the key of each "
     "digit word heard (zero to nine, oh for zero, point), recognised on this computer and kept "
     "nowhere; the keys of the answer are not spoken meanwhile",
     "0 or 1", IsSwitch},
    {u"Access", u"Flash Colour", u"red",
     "the colour a key flashes in, as long and as opaque as the red; the names are those of the "
     "game's colour table: red, green, lime, blue, cyan, yellow, black, white, magenta, fuchsia, "
     "gray, grey, sliver, navy, olive, purple, maroon, orange, brown, pink",
     "a colour name or #RRGGBB", IsColourText},
    {u"Access", u"Keypad Layout", u"calculator",
     "calculator puts 7 8 9 on the keypad's top row, phone puts 1 2 3 there; 0 and the point stay "
     "at the bottom",
     "calculator or phone", IsKeypadLayoutName},
}};

// The row of that section and key; a name not in the table does not compile.
consteval size_t OptionalSettingIndex(std::u16string_view section, std::u16string_view key) {
    for (size_t index = 0; index < OPTIONAL_SETTINGS.size(); ++index)
        if (OPTIONAL_SETTINGS[index].section == section && OPTIONAL_SETTINGS[index].key == key)
            return index;
    throw "no such optional setting";
}

// One value per row of a table, each accepted by its row's check.
class OptionalValues {
  public:
    // Every row of the game's table, or of `table`, at its default.
    OptionalValues() : OptionalValues(OPTIONAL_SETTINGS) {}
    explicit OptionalValues(std::span<const OptionalSetting> table);

    const Text& Value(size_t index) const { return values_[index]; }
    // The value as a number; rows checked as numbers only.
    int32_t Number(size_t index) const;
    void Set(size_t index, Text value) { values_[index] = std::move(value); }

  private:
    std::vector<Text> values_;
};

struct OptionalReading {
    OptionalValues values;
    std::vector<std::string> refusals; // one line each, without its end
};

// The rows' keys as the document holds them, from the first section of each name. A missing or
// empty key gets its default; a refused one its default and a line saying so, for the caller to
// report with the file's name. The document is not changed.
OptionalReading ReadOptionalSettings(const TTarnIni& ini,
                                     std::span<const OptionalSetting> table = OPTIONAL_SETTINGS);

} // namespace cadexa
