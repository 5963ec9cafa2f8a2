#include "platform/app.h"

#include <SDL.h>
#include <system_error>

namespace platform {
namespace {

std::string& Title() {
    static std::string title;
    return title;
}

std::shared_ptr<Image>& Icon() {
    static std::shared_ptr<Image> icon;
    return icon;
}

} // namespace

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    // The link's own path, not argv[0], which may be relative to wherever the program started.
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

void SetAppTitle(const std::string& title) {
    Title() = title;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowTitle(window, title.c_str());
}

const std::string& AppTitle() {
    return Title();
}

void SetAppIcon(std::shared_ptr<Image> icon) {
    Icon() = std::move(icon);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) ApplyAppIcon(window);
}

void ApplyAppIcon(SDL_Window* window) {
    const std::shared_ptr<Image>& icon = Icon();
    if (!icon) return;
    // SDL copies the pixels into the window's property, so the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon->Pixels().data()), icon->Width(), icon->Height(), 32,
        icon->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

} // namespace platform
