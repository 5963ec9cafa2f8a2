#pragma once
// The keypad's layouts: where each of its eleven keys sits in a grid of 3 columns and 4 rows, as
// on a calculator (7 8 9 on top) or a phone (1 2 3 on top), and the names a player gives them.
// The bottom row is the double-width 0 and the point in both.
#include "platform/text.h"

#include <cstdint>
#include <optional>

namespace cadexa {

enum class KeypadLayout { Calculator, Phone };

// A key's place in the grid, counted from the top left, and how many columns it spans.
struct KeyCell {
    int32_t column;
    int32_t row;
    int32_t columns;
    friend bool operator==(const KeyCell&, const KeyCell&) = default;
};

// Where key index (0 to 9, 10 the point) sits in the layout; index must be one of the keys.
KeyCell CellOfKey(KeypadLayout layout, int32_t index);
// The key at the top left of the layout's grid.
int32_t TopLeftKeyOf(KeypadLayout layout);

// "calculator" or "phone", in any letter case; none for any other text.
std::optional<KeypadLayout> KeypadLayoutNamed(const platform::Text& name);

} // namespace cadexa
