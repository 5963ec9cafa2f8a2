#pragma once
// TPreviewTimer: which key the preview presses, and when. A preview of n keys presses the keys of
// the sequence's first n characters, one at a time: the first once its start has passed, each
// later one once more than 150 ms times the pace multiplier, plus 200 / n ms for every key
// already pressed, has gone by since the press before, so the preview slows towards its end.
// Shaped for practice, it may preview only the last keys of a long target, and pause for one
// more key's wait after every so many keys, so that a long sequence is learnt in chunks.
// Pure: the caller hands in clock readings and presses the keys; nothing here reads the clock.
// Left out on purpose: the keypad, the sound, and judging what the player types.
#include "cadexa/numpad.h"
#include "platform/clock/deadline.h"
#include "platform/text.h"

#include <cstdint>
#include <optional>

namespace cadexa {

class TPreviewTimer {
  public:
    // A preview of `keys` keys from the start of the sequence, whose first key is due once
    // `start` has passed. A negative count starts none: the player's turn begins at once.
    void Start(int32_t keys, platform::Deadline start);
    // From the next Start on: only the last `tail` keys of a longer preview are pressed (0 for
    // all of them), and after every `group` keys of the sequence the wait is doubled (0 never).
    void Shape(int32_t tail, int32_t group);

    // The keypad's key to press at clock reading `now`, or none: none while no preview runs, before
    // the next key is due, or once the preview has reached the end of the sequence. A character
    // that no key types is shown as key 0. Asking again before Pressed gives the same key.
    std::optional<int32_t> KeyDue(int32_t now, platform::TextView sequence);
    // The key KeyDue gave has been pressed; `now` is the clock read after the press. Schedules
    // the next key, or ends the preview after the last. Without a running preview, nothing.
    void Pressed(int32_t now, float paceMultiplier);

    // Stops the preview's clock at `now` until Resume, which lets the wait that was left then
    // run on from its own `now`: a preview held for a while goes on as if no time had passed.
    // The caller asks for no key in between.
    void Hold(int32_t now);
    void Resume(int32_t now);

    // While a preview runs, or waits to start, presses are not judged.
    bool Running() const { return _previewto >= 0; }
    // The keys of the running preview; -1 on the player's turn.
    int32_t Target() const { return _previewto; }
    // The furthest sequence position any preview has pressed, counted from 0.
    int32_t Furthest() const { return _currentlevel; }

  private:
    int32_t _previewindex = 0;       // the next sequence position to press
    int32_t _previewto = 3;          // keys in the running preview; -1 on the player's turn
    platform::Deadline _previewtime; // the next key is due once this has passed
    int32_t _currentlevel = 0;
    int32_t _tail = 0;
    int32_t _group = 0;
    std::optional<int32_t> _held; // the wait left when held; none once it had passed
};

} // namespace cadexa
