/*
 * Answers each reading from the installed clock, or from a steady clock built at the first reading
 * made without one.
 */
#include "platform/clock/clock.h"

#include <chrono>

namespace platform {
namespace {

class SystemClock : public Clock {
  public:
    int32_t Millisecs() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
        // Going through uint32_t keeps the low 32 bits: 2147483648 ms elapsed reads as
        // -2147483648.
        return static_cast<int32_t>(static_cast<uint32_t>(ms));
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

SystemClock& System() {
    static SystemClock clock;
    return clock;
}

Clock* installed = nullptr;

} // namespace

int32_t Millisecs() {
    return installed ? installed->Millisecs() : System().Millisecs();
}

void SetClock(Clock* clock) {
    installed = clock;
}

} // namespace platform
