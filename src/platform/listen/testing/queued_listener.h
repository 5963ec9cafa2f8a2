#pragma once
// A listener that hears what a test tells it to, for the game's tests to speak to it.
#include "platform/listen/listen.h"

#include <vector>

namespace platform {

class QueuedListener : public Listener {
  public:
    // Heard from now on, until taken.
    void Hear(std::string word, int32_t endMs);
    std::vector<HeardWord> TakeHeard() override;

  private:
    std::vector<HeardWord> heard_;
};

} // namespace platform
