#pragma once
// The window in the browser: the page's canvas, drawn with WebGL 2 by the GL backend through
// SDL's Emscripten video driver, whose events the SDL event pump brings. The page sizes the
// canvas; it is drawn in device pixels (its size on the page times the pixel ratio) and drawn
// again at its new size whenever the page says it was resized. The browser shows the
// canvas as each animation frame leaves it and keeps showing it until it is drawn again, while
// what was drawn is lost: an unchanged frame is therefore not drawn at all, a changed one is
// drawn whole. Flip never waits: the browser's animation frames pace the loop. There is no full
// screen mode of the display's and no window icon.
#include "platform/window/window_backend.h"

#include <backend_only.h>

namespace platform {

// The process's one canvas.
WindowBackend& WebWindowBackend();

} // namespace platform
