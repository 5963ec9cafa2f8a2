#pragma once
// The window on SDL: one SDL window with an OpenGL 3.3 core context, drawn by the GL backend
// and read by the SDL event pump. The window is made hidden and shown by its first flip. EGL is
// asked for first, since only an EGL surface can promise to keep its back buffer across swaps
// (then a frame equal to the last need not be drawn again); where SDL cannot give one, GLX is
// used. A window is paced by the clock; full screen waits for the vertical blank and centres the
// pointer when it appears. SDL's video is started by the first open and kept until the program
// ends: started again after a close, it now and then misses the X display.
#include "platform/window/window_backend.h"

#include <backend_only.h>

namespace platform {

// The process's one SDL window system.
WindowBackend& SdlWindowBackend();

} // namespace platform
