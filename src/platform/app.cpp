#include "platform/app.h"

#include <SDL.h>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::string& Title() {
    static std::string title;
    return title;
}

} // namespace

bool EnterApplicationFolder() {
    std::error_code error;
    // The link's own path, not argv[0], which may be relative to wherever the program started.
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return false;
    std::filesystem::current_path(exe.parent_path(), error);
    return !error;
}

void SetAppTitle(const std::string& title) {
    Title() = title;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowTitle(window, title.c_str());
}

const std::string& AppTitle() {
    return Title();
}

} // namespace platform
