// Apart from the tests: the X headers that SDL's window-system info brings define names (None,
// Bool) that clash with the test framework's.
#include "window/window_fixture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdio>
#include <string>

namespace window_testing {

std::optional<testing_support::XwdImage> ShownOnScreen() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const std::string command =
        "xwd -silent -id " + std::to_string(info.info.x11.window) + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string dump;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        dump.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    return testing_support::XwdImage::Parse(dump);
}

} // namespace window_testing
