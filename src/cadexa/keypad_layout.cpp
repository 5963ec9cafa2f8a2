#include "cadexa/keypad_layout.h"

#include <array>
#include <cstddef>

namespace cadexa {
namespace {

// By key index: 0 to 9, then the point, as a calculator has them.
constexpr std::array<KeyCell, 11> CALCULATOR_CELLS = {{
    {0, 3, 2}, // 0
    {0, 2, 1},
    {1, 2, 1},
    {2, 2, 1}, // 1 2 3
    {0, 1, 1},
    {1, 1, 1},
    {2, 1, 1}, // 4 5 6
    {0, 0, 1},
    {1, 0, 1},
    {2, 0, 1}, // 7 8 9
    {2, 3, 1}, // the point
}};

constexpr int32_t BOTTOM_ROW = 3;

} // namespace

KeyCell CellOfKey(KeypadLayout layout, int32_t index) {
    KeyCell cell = CALCULATOR_CELLS[static_cast<size_t>(index)];
    // A phone's rows of 1 to 9 run the other way down; its bottom row is a calculator's.
    if (layout == KeypadLayout::Phone && cell.row < BOTTOM_ROW)
        cell.row = BOTTOM_ROW - 1 - cell.row;
    return cell;
}

int32_t TopLeftKeyOf(KeypadLayout layout) {
    int32_t index = 0;
    while (CellOfKey(layout, index) != KeyCell{0, 0, 1})
        ++index;
    return index;
}

std::optional<KeypadLayout> KeypadLayoutNamed(const platform::Text& name) {
    // Only a text as short as the names can be one; a long one is not copied to find out.
    if (name.size() > 10) return std::nullopt;
    const platform::Text lower = platform::LowerCase(name);
    if (lower == u"calculator") return KeypadLayout::Calculator;
    if (lower == u"phone") return KeypadLayout::Phone;
    return std::nullopt;
}

} // namespace cadexa
