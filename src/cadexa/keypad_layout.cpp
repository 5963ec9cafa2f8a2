#include "cadexa/keypad_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cadexa {
namespace {

// By key index: 0 to 9, then the point. The two layouts differ only in the order of the rows of
// 1 to 9.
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
constexpr std::array<KeyCell, 11> PHONE_CELLS = {{
    {0, 3, 2}, // 0
    {0, 0, 1},
    {1, 0, 1},
    {2, 0, 1}, // 1 2 3
    {0, 1, 1},
    {1, 1, 1},
    {2, 1, 1}, // 4 5 6
    {0, 2, 1},
    {1, 2, 1},
    {2, 2, 1}, // 7 8 9
    {2, 3, 1}, // the point
}};

const std::array<KeyCell, 11>& CellsOf(KeypadLayout layout) {
    return layout == KeypadLayout::Phone ? PHONE_CELLS : CALCULATOR_CELLS;
}

} // namespace

KeyCell CellOfKey(KeypadLayout layout, int32_t index) {
    return CellsOf(layout)[static_cast<size_t>(index)];
}

int32_t TopLeftKeyOf(KeypadLayout layout) {
    const std::array<KeyCell, 11>& cells = CellsOf(layout);
    const auto topLeft = std::find_if(cells.begin(), cells.end(), [](const KeyCell& cell) {
        return cell.column == 0 && cell.row == 0;
    });
    return static_cast<int32_t>(topLeft - cells.begin());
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
