#pragma once
// Listens on the default capture device through SDL, at 16 kHz mono 16-bit, so that SDL's disk
// driver can feed it a file. The sound is taken from SDL's queue and decoded on a thread of the
// listener's own; the model loads there too, so the start costs the game no time.
#include "platform/listen/listen.h"
#include "platform/listen/pocketsphinx/word_recogniser.h"

#include <atomic>
#include <backend_only.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SdlListener : public Listener {
  public:
    static ListenStart Start(std::span<const std::string_view> words);
    ~SdlListener() override;
    SdlListener(const SdlListener&) = delete;
    SdlListener& operator=(const SdlListener&) = delete;

    std::vector<HeardWord> TakeHeard() override;

  private:
    SdlListener() = default;
    void Listen(std::vector<std::string> words);

    uint32_t device_ = 0; // SDL's capture device id
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<HeardWord> heard_; // guarded by mutex_
    std::thread thread_;
};

} // namespace platform
