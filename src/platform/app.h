#pragma once
// The application shell: the folder of the program's executable, and the title and icon its
// window shows. The close and quit requests of the window system reach the program as events
// (EVENT_WINDOWCLOSE, EVENT_APPTERMINATE) through the SDL event pump and are read with
// AppTerminate() of the polled input.
#include "platform/image.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// The folder that holds the running executable, whatever folder it was started from; empty
// when it cannot be found.
std::filesystem::path ExecutableFolder();

// UTF-8. Shown by the window from when it opens; an open window is renamed at once.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// Shown by the window from when it opens (as its _NET_WM_ICON on X11); an open window takes it
// at once. nullptr leaves the window system's default.
void SetAppIcon(std::shared_ptr<Image> icon);
// Gives the window the icon set so far; the graphics window calls it when it opens.
void ApplyAppIcon(SDL_Window* window);

} // namespace platform
