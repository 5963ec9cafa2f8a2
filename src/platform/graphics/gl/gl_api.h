#pragma once
// The GL functions the backend calls: OpenGL 3.3 core through libepoxy on the desktop, WebGL 2
// through Emscripten's OpenGL ES 3.0 header in the browser. The backend uses only what both
// have.
#include <backend_only.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
