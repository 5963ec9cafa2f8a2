/*
 * Measures a wait as the unsigned time gone since its start, so a wrap in between does no harm.
 */
#include "platform/clock/deadline.h"

#include "platform/wrapping_int.h"

namespace platform {

Deadline::Deadline(int32_t now, int32_t ms)
    : wait_(Wait{now, ms > 0 ? static_cast<uint32_t>(ms) : 0u}) {}

std::optional<int32_t> Deadline::At() const {
    if (!wait_) return std::nullopt;
    return WrappingAdd(wait_->from, static_cast<int32_t>(wait_->ms));
}

bool Deadline::Passed(int32_t now) {
    if (!wait_) return true;
    const uint32_t gone = static_cast<uint32_t>(WrappingSubtract(now, wait_->from));
    // Exactly on time is neither passed nor pending: set at 100 for 50 ms, a look at 150 fails
    // both.
    if (gone <= wait_->ms) return false;
    wait_.reset();
    return true;
}

bool Deadline::Pending(int32_t now) {
    if (Passed(now)) return false;
    return static_cast<uint32_t>(WrappingSubtract(now, wait_->from)) < wait_->ms;
}

} // namespace platform
