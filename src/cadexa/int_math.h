#pragma once
// Integer results of the game screen's layout and timing arithmetic. Layout values are formed in
// double and truncated toward zero; a value beyond the 32-bit range saturates instead of being
// undefined, and not-a-number gives 0. Nothing here rounds: truncation toward zero is what the
// layout is defined with. Offsets and counters that wrap use platform/wrapping_int.h.
#include <cstdint>
#include <limits>

namespace cadexa {

inline int32_t TruncToInt(double value) {
    if (value != value) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace cadexa
