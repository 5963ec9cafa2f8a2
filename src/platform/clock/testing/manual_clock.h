#pragma once
// A clock for tests that stands still until the test sets or advances it, so that every wait
// and flash can be stepped to the millisecond. Installed with SetClock like the real one.
#include "platform/clock/clock.h"

#include <cstdint>

namespace platform {

class ManualClock : public Clock {
  public:
    explicit ManualClock(int32_t start = 0) : now_(start) {}
    int32_t Millisecs() override { return now_; }
    void Set(int32_t now) { now_ = now; }
    // Wraps at 2^32 as the real clock does.
    void Advance(int32_t ms);

  private:
    int32_t now_;
};

} // namespace platform
