#include "cadexa/screen_words.h"

#include <utility>

namespace cadexa {

void TScreenWords::Add(platform::TextView line) {
    if (!_said.empty()) _said += u". ";
    _said += line;
}

void TScreenWords::Say(platform::TextView line) {
    Add(line);
}

platform::Text TScreenWords::Update(int32_t level, int32_t fails, bool previewRunning) {
    if (fails != _fails) Add(u"Fails: " + platform::IntToText(fails));
    _fails = fails;
    // The level line moves key by key while a preview runs; it is said once it holds still.
    if (_previewRunning && !previewRunning) {
        if (level != _level) Add(u"Level: " + platform::IntToText(level));
        _level = level;
        Add(u"Your turn");
    }
    _previewRunning = previewRunning;
    return std::exchange(_said, platform::Text());
}

} // namespace cadexa
