#pragma once
// Replaces one file, again and again, away from the frames: each Write hands in the file's whole
// new content, and a thread of the writer's own replaces the file with it (WriteFileAtomic), so
// that a slow disk never holds up a frame. A content not yet begun is dropped for a newer one,
// as only the last matters. A failed write is said on stderr once, until a write succeeds again.
// The browser's file system is memory: there the write is done at once, in the call.
#include "platform/files/files.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

class BackgroundWriter {
  public:
    explicit BackgroundWriter(std::string path);
    // Finishes what was handed in.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(Bytes bytes);
    // Returns once everything handed in is written (or has failed).
    void Finish();

  private:
    void WriteNow(const Bytes& bytes);

    std::string path_;
    bool failing_ = false; // the last write failed and was said
#ifndef __EMSCRIPTEN__
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Bytes> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_; // last, so that it starts once the rest is made
#endif
};

} // namespace platform
