#pragma once
// The application shell: the folder of the program's executable, and the title and icon its
// window shows. An open window takes a new title or icon at once, through the window backend.
// The close and quit requests of the window system reach the program as events
// (EVENT_WINDOWCLOSE, EVENT_APPTERMINATE) through the event pump and are read with
// AppTerminate() of the polled input.
#include "platform/image/image.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The folder that holds the running executable, whatever folder it was started from; empty
// when it cannot be found.
std::filesystem::path ExecutableFolder();

// UTF-8. Shown by the window from when it opens.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// Shown by the window from when it opens (as its _NET_WM_ICON on X11). nullptr leaves the
// window system's default.
void SetAppIcon(std::shared_ptr<Image> icon);
const std::shared_ptr<Image>& AppIcon();

} // namespace platform
