#pragma once
// Listening: the words of a small vocabulary heard on the default microphone, recognised on the
// player's machine. Capture and recognition run on a thread of their own, so a frame never waits
// for them; the caller takes what has been heard since it last asked. Nothing heard is sent
// anywhere or written to disk, and the sound itself is dropped once it has been decoded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HeardWord {
    std::string word;
    int32_t endMs; // the clock reading (Millisecs) at which the word's sound ended
};

class Listener {
  public:
    virtual ~Listener() = default;
    // The words heard since the last call, in the order they were said.
    virtual std::vector<HeardWord> TakeHeard() = 0;
};

struct ListenStart {
    std::unique_ptr<Listener> listener; // null when listening cannot start
    std::string error;                  // why, in a player's words
};

// Listens for these words only, through the backend the platform's services choose: no
// microphone, or none that can be opened, is an error and no listener.
ListenStart StartListening(std::span<const std::string_view> words);

} // namespace platform
