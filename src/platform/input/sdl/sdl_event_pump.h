#pragma once
// Turns the window system's pending SDL events into platform events and posts them: keys as
// virtual-key codes (a held key's auto-repeat as key repeat), mouse buttons as 1 left, 2 right,
// 3 middle, pointer moves, and the window's close button and the quit request as the two close
// events. Every event carries the pointer position last seen, key events included. Events the
// game has no use for (wheel, text input, focus) are dropped here; the window being exposed,
// shown or resized is noted for the graphics window, which then draws the next frame in full.
#include "platform/input/input.h"

#include <backend_only.h>
#include <cstdint>

union SDL_Event;

namespace platform {

class SdlEventPump : public EventPump {
  public:
    void Pump() override;
    // True once after the window was exposed, shown, restored or resized.
    bool TakeWindowChanged();

  private:
    void Post(const SDL_Event& event);
    void NoteWindowEvent(uint8_t windowEvent);

    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    bool windowChanged_ = false;
};

} // namespace platform
