/*
 * Empties the waiting list before posting, so queueing during the loop cannot disturb the
 * iteration.
 */
#include "platform/input/testing/queued_event_pump.h"

#include <utility>

namespace platform {

void QueuedEventPump::Pump() {
    for (const std::shared_ptr<Event>& event : std::exchange(waiting_, {}))
        PostEvent(event);
}

} // namespace platform
