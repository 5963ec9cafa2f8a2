#include "support/fifo_guard.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace testing_support {

bool HungOnFifo(const std::string& path, const std::function<void()>& read) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool freed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
        freed = true;
        // Opening the other end lets a waiting open go on; closing it makes the read see the end.
        // Without a reader the open fails instead of waiting, and is tried again.
        while (!done) {
            lock.unlock();
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lock.lock();
        }
    });
    read();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return freed;
}

} // namespace testing_support
