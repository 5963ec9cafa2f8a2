#include "cadexa/memorygame.h"

#include "platform/wrapping_int.h"

namespace cadexa {

int32_t TMemoryGame::Init(const platform::Text& memstring, int32_t lastindex) {
    _memstring = memstring;
    _lastindex = lastindex;
    return 0;
}

int32_t TMemoryGame::NextChar(int32_t c) {
    // With a target below 1 no level ever completes and correct characters walk _index to the
    // end of the sequence; there is nothing left to match, so the character is wrong.
    const bool inside = _index >= 0 && static_cast<uint64_t>(_index) < _memstring.size();
    if (!inside || c != static_cast<int32_t>(_memstring[static_cast<size_t>(_index)])) {
        _index = 0;
        Fail();
    } else if (static_cast<int64_t>(_index) + 1 == _lastindex) {
        _lastindex = platform::WrappingAdd(_lastindex, 1);
        _index = 0;
        NextLevel();
    } else {
        NextIndex();
    }
    return 0;
}

int32_t TMemoryGame::NextLevel() {
    return 0;
}

int32_t TMemoryGame::Fail() {
    return 0;
}

int32_t TMemoryGame::NextIndex() {
    // Wraps rather than overflows; a negative _index then reads as wrong in NextChar.
    _index = platform::WrappingAdd(_index, 1);
    return 0;
}

} // namespace cadexa
