#pragma once
// The 32-bit millisecond clock. The game and the toolkit read time only through Millisecs(),
// so a test can install a stand-in (ManualClock, clock/testing) and step time exactly. The
// steady system clock is read unless another is installed. Readings wrap at 2^32; wait on
// them with a Deadline (deadline.h), never with a plain `<`.
#include <cstdint>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int32_t Millisecs() = 0;
};

// Milliseconds since an arbitrary start, from the installed clock.
int32_t Millisecs();

// Installs a clock; nullptr restores the system clock. The caller keeps ownership.
void SetClock(Clock* clock);

} // namespace platform
