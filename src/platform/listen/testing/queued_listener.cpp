/*
 * Keeps words with the end times given, without reading a clock; having no lock, it suits one
 * thread.
 */
#include "platform/listen/testing/queued_listener.h"

#include <utility>

namespace platform {

void QueuedListener::Hear(std::string word, int32_t endMs) {
    heard_.push_back({std::move(word), endMs});
}

std::vector<HeardWord> QueuedListener::TakeHeard() {
    return std::exchange(heard_, {});
}

} // namespace platform
