#pragma once
// Turns the window system's pending SDL events into platform events and posts them: keys as
// virtual-key codes (a held key's auto-repeat as key repeat) with the character the press typed,
// mouse buttons as 1 left, 2 right, 3 middle, pointer moves, and the window's close button and
// the quit request as the two close events. Every event carries the pointer position last seen,
// key events included, in the window's units (window.h), the picture's offset taken off. SDL tells
// what a key typed by a text event right behind the key's own; its first character goes with the
// key event. Text that comes with no key (typed through an input method), and any character after
// the first, is posted as key downs of code 0, one for each character in order. Events the game
// has no use for (wheel, focus) are dropped here; the window being exposed, shown or resized is
// noted for the graphics window, which then draws the next frame in full and looks at its size
// again.
#include "platform/input/input.h"

#include <backend_only.h>
#include <cstdint>
#include <span>

union SDL_Event;

namespace platform {

// Where the picture starts in the window, in window units: a full-screen picture of another
// shape than the display has bars beside it.
struct PointerMapping {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

class SdlEventPump : public EventPump {
  public:
    void Pump() override;
    // True once after the window was exposed, shown, restored or resized.
    bool TakeWindowChanged();
    // True once after any window event, when the size drawn to may have changed.
    bool TakeWindowEvent();
    void SetPointerMapping(const PointerMapping& mapping) { mapping_ = mapping; }

  private:
    void Post(const SDL_Event& event);
    void PostKey(const SDL_Event& event);
    void PostTyped(std::span<const char32_t> characters);
    void NoteWindowEvent(uint8_t windowEvent);
    void SetPointer(int32_t windowX, int32_t windowY);

    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    PointerMapping mapping_;
    bool windowChanged_ = false;
    bool windowEvent_ = false;
};

} // namespace platform
