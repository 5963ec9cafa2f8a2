/*
 * Moves the reading by a wrapping add; a negative step goes back.
 */
#include "platform/clock/testing/manual_clock.h"

#include "platform/wrapping_int.h"

namespace platform {

void ManualClock::Advance(int32_t ms) {
    now_ = WrappingAdd(now_, ms);
}

} // namespace platform
