/*
 * Counts up in one process-wide atomic, so concurrent callers get different numbers.
 */
#include "platform/object.h"

#include <atomic>

namespace platform {

uint64_t NewSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace platform
