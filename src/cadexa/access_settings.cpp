#include "cadexa/access_settings.h"

namespace cadexa {
namespace {

// The red flash is opaque; a colour chosen in its place is too.
constexpr float FLASH_ALPHA = 1.0f;

} // namespace

bool IsColourText(const platform::Text& value) {
    return aurel::TColour::FromText(value, FLASH_ALPHA) != nullptr;
}

bool IsKeypadLayoutName(const platform::Text& value) {
    return KeypadLayoutNamed(value).has_value();
}

AccessChoices ConvertAccessChoices(const platform::Text& flashColour,
                                   const platform::Text& keypadLayout) {
    return {aurel::TColour::FromText(flashColour, FLASH_ALPHA),
            KeypadLayoutNamed(keypadLayout).value_or(KeypadLayout::Calculator)};
}

} // namespace cadexa
