#pragma once
// What a player needs to know, kept once for both `cadexa --help` and the manual page: the
// controls, and what each setting means. The settings' sections, keys and defaults come from the
// settings table itself, so a new setting without a meaning here fails to compile.
#include "cadexa/settings.h"

#include <array>
#include <cstddef>

namespace cadexa {

struct GuideRow {
    const char* what;
    const char* does;
};

inline constexpr std::array<GuideRow, 8> CONTROLS = {{
    {"0 to 9, main keyboard or number block", "press that key"},
    {"'.' or ',', or the number block's point", "press the point key"},
    {"mouse click on a key", "press that key"},
    {"drag the volume slider's knob", "set the volume; top is loudest"},
    {"drag the speed slider's knob", "set the preview speed; top is fastest"},
    {"hold Left or Right arrow", "move the keypad one pixel per frame, for this run only"},
    {"M", "open or close the picture of your misses; the game waits while it is open"},
    {"hold Escape, or close the window", "quit"},
}};

struct SettingMeaning {
    const char16_t* key;
    const char* meaning;
};

// In the settings table's order.
inline constexpr std::array<SettingMeaning, SETTING_DEFAULTS.size()> SETTING_MEANINGS = {{
    {u"String", "the sequence: pi, h (the Planck constant, 6.62606824) or any text of your "
                "own; letter case is ignored in pi and h; a level that reaches a character "
                "no key types can never be completed"},
    {u"Start", "length of the first level in characters, the point counted"},
    {u"Width", "window width in pixels; with Fullscreen=1 the screen mode's width, where "
               "Width=0 or Height=0 means the desktop's size"},
    {u"Height", "window height in pixels; with Fullscreen=1 the screen mode's height"},
    {u"Fullscreen", "1 for full screen, 0 for a window"},
    {u"X", "left edge of the keypad in pixels; the arrow keys move it for one run"},
    {u"Sound Volume", "volume in percent, 0 to 100"},
    {u"Preview Time", "preview pace, 0 (fastest) to 100 (slowest)"},
}};

constexpr bool SameText(const char16_t* a, const char16_t* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr bool MeaningsFollowTheSettings() {
    for (std::size_t i = 0; i < SETTING_DEFAULTS.size(); ++i)
        if (!SameText(SETTING_DEFAULTS[i].key, SETTING_MEANINGS[i].key)) return false;
    return true;
}
static_assert(MeaningsFollowTheSettings(), "SETTING_MEANINGS must follow SETTING_DEFAULTS");

} // namespace cadexa
