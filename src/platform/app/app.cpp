#include "platform/app/app.h"

#include "platform/window/window_backend.h"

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

void ShowOnOpenWindow() {
    if (WindowBackend* window = GetWindowBackend()) window->ShowAppLook();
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
    ShowOnOpenWindow();
}

const std::string& AppTitle() {
    return Title();
}

void SetAppIcon(std::shared_ptr<Image> icon) {
    Icon() = std::move(icon);
    ShowOnOpenWindow();
}

const std::shared_ptr<Image>& AppIcon() {
    return Icon();
}

} // namespace platform
