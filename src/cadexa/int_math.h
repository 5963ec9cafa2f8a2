#pragma once
// Integer results of the game screen's layout and timing arithmetic. Layout values are formed in
// double and truncated toward zero; a value beyond the 32-bit range saturates instead of being
// undefined, and not-a-number gives 0. Offsets that step by one wrap at 32 bits, never overflow.
// Nothing here rounds: truncation toward zero is what the layout is defined with.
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

inline int32_t AddWrapped(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t SubtractWrapped(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace cadexa
