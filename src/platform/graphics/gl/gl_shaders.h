#pragma once
// The one shader program of the GL backend: window-pixel positions (y down) to clip space, a
// texel times the vertex colour, and the mask blend's rule (fragments below half alpha are
// dropped, the rest written opaque). Solid shapes sample a white texel and text a coverage
// texture swizzled to white, so every primitive goes through the same program.
#include "platform/graphics/gl/gl_api.h"

#include <backend_only.h>
#include <string>

namespace platform {

struct GlProgram {
    GLuint id = 0;
    GLint screenSize = -1; // vec2: window width and height in pixels
    GLint masked = -1;     // bool: the mask blend's rule
};

// Compiles and links the program; on failure id stays 0 and `error` says why.
GlProgram CompileDrawProgram(std::string& error);

// Vertex attribute locations the program expects.
constexpr GLuint ATTRIBUTE_POSITION = 0;
constexpr GLuint ATTRIBUTE_TEXCOORD = 1;
constexpr GLuint ATTRIBUTE_COLOUR = 2;

} // namespace platform
