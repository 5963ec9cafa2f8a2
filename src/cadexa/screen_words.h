#pragma once
// TScreenWords: what the game screen says, in words, for a player who cannot see it: the fails
// line when it changes, and when a preview ends the level line (if it changed) and "Your turn".
// Lines the screen shows for a moment (a coach's miss line, say) are handed in with Say and go
// out with the frame's other words. Pure: the screen hands in what it shows once a frame and
// passes the words on to whatever speaks them; nothing here draws or reads the clock.
#include "platform/text.h"

#include <cstdint>

namespace cadexa {

class TScreenWords {
  public:
    // What changed since the frame before, as one line ("Fails: 1", "Level: 3. Your turn"), or
    // the empty text when nothing did. Called once a frame, after the frame's logic.
    platform::Text Update(int32_t level, int32_t fails, bool previewRunning);
    // A line the screen now shows, said with the frame's words.
    void Say(platform::TextView line);

  private:
    int32_t _level = -1; // as last said; -1 before the first preview has ended
    int32_t _fails = 0;
    bool _previewRunning = true;
    platform::Text _said; // the frame's words so far

    void Add(platform::TextView line);
};

} // namespace cadexa
