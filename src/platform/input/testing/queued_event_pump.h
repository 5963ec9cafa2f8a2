#pragma once
// An event pump for tests: events queued here wait, as the window system keeps what arrives,
// until the next PumpEvents posts them in order. Lets a test say when input is taken in.
#include "platform/input/input.h"

#include <memory>
#include <vector>

namespace platform {

class QueuedEventPump : public EventPump {
  public:
    void Queue(std::shared_ptr<Event> event) { waiting_.push_back(std::move(event)); }
    // Posts what was queued before this call; what a posted event's hooks queue waits for the
    // next pump.
    void Pump() override;

  private:
    std::vector<std::shared_ptr<Event>> waiting_;
};

} // namespace platform
