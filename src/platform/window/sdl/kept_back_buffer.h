#pragma once
// Whether the window's back buffer still holds the last frame after a swap. A frame that would
// draw the same picture again may go undrawn only where the window system promises that: an EGL
// window surface set to preserve its buffer, which is asked for here. Elsewhere (GLX, or a driver
// that will not preserve) every frame is drawn in full. Looks only at an EGL library that SDL
// has already loaded; never loads one itself.
#include <backend_only.h>
namespace platform {

// Asks the current context's window surface to keep its back buffer across swaps; true only
// when the surface then reports that it will.
bool KeepBackBufferAcrossSwaps();

} // namespace platform
