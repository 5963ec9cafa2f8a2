#pragma once
// The choices of the settings' [Access] section, for players who need the game to look or sit
// otherwise: the colour a key flashes in, and the keypad laid out as a phone's. The checks say
// which values a setting takes; the conversions take only values the checks let through.
#include "aurel/colour.h"
#include "cadexa/keypad_layout.h"
#include "platform/text.h"

namespace cadexa {

// A colour name of the game's table, in any letter case, or #RRGGBB.
bool IsColourText(const platform::Text& value);
// "calculator" or "phone", in any letter case.
bool IsKeypadLayoutName(const platform::Text& value);

struct AccessChoices {
    aurel::TColourPtr flashColour; // as opaque as the red it replaces
    KeypadLayout keypadLayout = KeypadLayout::Calculator;
};

// From values the checks above let through.
AccessChoices ConvertAccessChoices(const platform::Text& flashColour,
                                   const platform::Text& keypadLayout);

} // namespace cadexa
