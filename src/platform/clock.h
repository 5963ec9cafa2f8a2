#pragma once
// The 32-bit millisecond clock. The game and the toolkit read time only through Millisecs(),
// so a test can install a ManualClock and step time exactly. Readings wrap at 2^32; wait on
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

class ManualClock : public Clock {
  public:
    explicit ManualClock(int32_t start = 0) : now_(start) {}
    int32_t Millisecs() override { return now_; }
    void Set(int32_t now) { now_ = now; }
    void Advance(int32_t ms);

  private:
    int32_t now_;
};

} // namespace platform
