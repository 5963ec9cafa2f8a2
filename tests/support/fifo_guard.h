#pragma once
// Tells whether reading a FIFO would hang, without hanging the test: should `read` still be
// waiting after 10 seconds, a writer opens the FIFO and closes it again, which ends any wait for
// one, and the result says so. A reader that never blocks finishes long before.
#include <functional>
#include <string>

namespace testing_support {

// True when `read` had to be freed from waiting on the FIFO at `path`.
bool HungOnFifo(const std::string& path, const std::function<void()>& read);

} // namespace testing_support
