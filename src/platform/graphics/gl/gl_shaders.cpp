/*
 * Builds the draw program from two embedded sources: each stage is compiled, the two are linked,
 * and the uniform locations are read from the result. A failing step puts the driver's log in
 * `error`, deletes the GL objects made so far and yields a zero id. A GL context must be current
 * throughout.
 */
#include "platform/graphics/gl/gl_shaders.h"

#include <vector>

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 runs GLSL ES 3.00, whose fragment shaders have no float precision unless given one;
// high, since texture coordinates address texels across the whole atlas.
constexpr const char* VERSION = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* VERSION = "#version 330 core\n";
#endif

// The same for both versions: only what GLSL 3.30 and GLSL ES 3.00 share.
constexpr const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 colour;
uniform vec2 screenSize;
out vec2 fragTexcoord;
out vec4 fragColour;
void main() {
    gl_Position = vec4(position.x * 2.0 / screenSize.x - 1.0,
                       1.0 - position.y * 2.0 / screenSize.y, 0.0, 1.0);
    fragTexcoord = texcoord;
    fragColour = colour;
}
)";

// The mask test is on the product of texel and vertex alpha: 0.8 * 0.6 = 0.48 is dropped, while
// 1.0 * 0.6 = 0.6 is written with alpha 1.
constexpr const char* FRAGMENT_SOURCE = R"(
in vec2 fragTexcoord;
in vec4 fragColour;
uniform sampler2D image;
uniform bool masked;
out vec4 outColour;
void main() {
    vec4 colour = texture(image, fragTexcoord) * fragColour;
    if (masked) {
        if (colour.a < 0.5) discard;
        colour.a = 1.0;
    }
    outColour = colour;
}
)";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the terminating zero and is 0 when there is no log; one zeroed char
    // then still makes a valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    else
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of any other code, so VERSION goes first; the null lengths below
    // mean both strings are zero-terminated.
    const char* parts[] = {VERSION, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = "shader does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram CompileDrawProgram(std::string& error) {
    GlProgram program;
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, VERTEX_SOURCE, error);
    if (vertex == 0) return program;
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return program;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here and go when the program does, so neither
    // path below has to free them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program does not link: " + InfoLog(id, true);
        glDeleteProgram(id);
        return program;
    }
    program.id = id;
    // `image` is not looked up: sampler uniforms start at 0, which is texture unit 0.
    program.screenSize = glGetUniformLocation(id, "screenSize");
    program.masked = glGetUniformLocation(id, "masked");
    return program;
}

} // namespace platform
