/*
 * Passes the newest content to one worker thread through pending_, guarded by mutex_, with
 * changed_ waking either side. Write fills or replaces pending_, Work takes it and writes with the
 * lock released, and Finish waits until nothing is pending or under way. Under Emscripten there is
 * no thread, and Write does the work itself.
 */
#include "platform/files/background_writer.h"

#include <utility>

namespace platform {

void BackgroundWriter::WriteNow(const Bytes& bytes) {
    std::string why;
    const bool written = WriteFileAtomic(path_, bytes, &why);
    if (!written && !failing_)
        ReportFileProblem(path_, "cannot be written (" + why + "); it is left as it was");
    failing_ = !written;
}

#ifdef __EMSCRIPTEN__

BackgroundWriter::BackgroundWriter(std::string path) : path_(std::move(path)) {}

BackgroundWriter::~BackgroundWriter() = default;

void BackgroundWriter::Write(Bytes bytes) {
    WriteNow(bytes);
}

void BackgroundWriter::Finish() {}

#else

BackgroundWriter::BackgroundWriter(std::string path)
    : path_(std::move(path)), thread_([this] { Work(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundWriter::Write(Bytes bytes) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(bytes);
    }
    changed_.notify_all();
}

void BackgroundWriter::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

void BackgroundWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        // What was handed in before the stop is still written.
        if (!pending_) return;
        const Bytes bytes = std::move(*pending_);
        // Moving the bytes out leaves the optional engaged; without this the loop would write
        // again.
        pending_.reset();
        // Set before the lock is released, or Finish would see nothing pending and return in
        // mid-write.
        writing_ = true;
        lock.unlock();
        WriteNow(bytes);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

#endif

} // namespace platform
