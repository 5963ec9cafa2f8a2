#pragma once
// 32-bit integers that wrap at 2^32 instead of overflowing: clock readings, the frame schedule,
// keypad offsets and counters that may be pushed past the limits. The arithmetic is done in
// uint32_t, where wrapping is defined, and read back as int32_t.
// Nothing here saturates or compares times: deadlines are a Deadline's job (deadline.h).
#include <cstdint>

namespace platform {

inline int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t WrappingMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

} // namespace platform
