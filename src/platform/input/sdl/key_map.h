#pragma once
// Translates an SDL key (its scancode and keycode, passed as plain numbers so that this header
// needs no SDL) into the virtual-key code that the polled input and key events carry. The
// numeric keypad goes by scancode, so its digits and point give 96..105 and 110 whatever the
// Num Lock state; the digit row goes by position as well, everything else by the keycode of the
// active layout. Keys without a virtual-key code give 0.
#include <backend_only.h>
#include <cstdint>

namespace platform {

int32_t VirtualKeyCode(int32_t sdlScancode, int32_t sdlKeycode);

} // namespace platform
