#pragma once
// Installs the offscreen stand-ins for one test: a recording drawing backend on a surface of the
// given size, a manual clock, and a clean input state. Everything is restored on destruction.
#include "platform/clock/testing/manual_clock.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/testing/recording_backend.h"
#include "platform/input/input.h"

namespace testing_support {

class Offscreen {
  public:
    explicit Offscreen(int width = 500, int height = 400, int32_t startTime = 1000)
        : clock(startTime) {
        platform::SetDrawBackend(&backend);
        platform::SetClock(&clock);
        platform::SetEventPump(nullptr);
        platform::ResetInput();
        platform::ResetDrawState(width, height);
    }
    ~Offscreen() {
        platform::SetDrawBackend(nullptr);
        platform::SetClock(nullptr);
        platform::ResetInput();
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    platform::RecordingBackend backend;
    platform::ManualClock clock;
};

} // namespace testing_support
