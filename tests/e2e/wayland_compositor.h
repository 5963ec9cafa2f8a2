#pragma once
// A Wayland compositor of the test's own: weston with its X11 backend, its output a window on
// the test's X display, drawn by the CPU at output scale 2, so that a client's 500 x 400
// window is 1000 x 800 pixels of that X window and can be looked at with xwd and clicked with
// xdotool. Its kiosk shell gives the one client the whole output. It runs in a runtime folder
// of its own (mode 0700, as Wayland asks) and is ended with the test.
#include "child_process.h"

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

class WaylandCompositor {
  public:
    // The output's size in the window system's units, and its scale.
    static constexpr int WIDTH = 500;
    static constexpr int HEIGHT = 400;
    static constexpr int SCALE = 2;

    // weston's path, or empty when it is not installed.
    static std::string Program();

    // Starts weston on the X display and waits for its socket.
    explicit WaylandCompositor(const std::string& xDisplay);
    ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    // Whether the socket appeared in time.
    bool Ready() const { return ready_; }
    // What a client sets WAYLAND_DISPLAY and XDG_RUNTIME_DIR to.
    static constexpr const char* SOCKET = "cadexa-test";
    const std::filesystem::path& RuntimeFolder() const { return runtime_; }
    // weston's own messages, to explain a failure.
    std::string Log() const;

  private:
    std::filesystem::path runtime_;
    std::unique_ptr<ChildProcess> weston_;
    bool ready_ = false;
};

} // namespace e2e
