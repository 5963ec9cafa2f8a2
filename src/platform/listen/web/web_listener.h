#pragma once
// Listens through the page: its listening (web/listen/) captures the microphone once the game has
// started and decodes the sound in a worker of its own, away from the frames, then hands each
// word heard to the listener (ListenerHeard). The page says on itself why it cannot listen (no
// microphone, permission refused), and the game plays by keys and clicks.
#include "platform/listen/listen.h"

#include <backend_only.h>
#include <string>
#include <vector>

namespace platform {

class WebListener : public Listener {
  public:
    // Asks the page to listen for the words; an error where the page cannot.
    static ListenStart Start(std::span<const std::string_view> words);
    ~WebListener() override;
    WebListener(const WebListener&) = delete;
    WebListener& operator=(const WebListener&) = delete;

    std::vector<HeardWord> TakeHeard() override;

  private:
    explicit WebListener(std::span<const std::string_view> words);
    friend void HearFromPage(int32_t word, int32_t agoMs);

    std::vector<std::string> words_;
    std::vector<HeardWord> heard_;
};

} // namespace platform
