/*
 * Runs weston as a child process in a fresh temporary folder and counts it as ready once its
 * socket exists there. The constructor makes the folder, starts the process and waits; a failed
 * step throws nothing here but leaves ready_ false. The destructor ends the process before it
 * deletes the folder holding its socket and log.
 */
#include "wayland_compositor.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto READY_TIMEOUT = 30s;

} // namespace

std::string WaylandCompositor::Program() {
    // With weston missing nothing is printed and `path` stays empty; otherwise the extraction
    // drops the trailing newline.
    std::istringstream found(RunCommand("command -v weston 2>/dev/null"));
    std::string path;
    found >> path;
    return path;
}

WaylandCompositor::WaylandCompositor(const std::string& xDisplay) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "cadexa-wayland-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure runtime_ stays empty, and the destructor then
    // deletes nothing.
    if (!mkdtemp(folder.data())) return;
    runtime_ = folder;
    // mkdtemp makes it 0700 whatever the umask; said again, since Wayland refuses anything wider.
    chmod(runtime_.c_str(), 0700);
    weston_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{Program(), "--backend=x11-backend.so", "--use-pixman",
                                 "--scale=" + std::to_string(SCALE),
                                 "--width=" + std::to_string(WIDTH),
                                 "--height=" + std::to_string(HEIGHT), "--shell=kiosk-shell.so",
                                 "--idle-time=0", std::string("--socket=") + SOCKET},
        runtime_, Environment{{"DISPLAY", xDisplay}, {"XDG_RUNTIME_DIR", runtime_.string()}},
        "/dev/null", runtime_ / "weston.log");
    ready_ =
        weston_->Started() &&
        PollUntil([this] { return std::filesystem::exists(runtime_ / SOCKET); }, READY_TIMEOUT);
}

WaylandCompositor::~WaylandCompositor() {
    weston_.reset();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
}

std::string WaylandCompositor::Log() const {
    std::ifstream in(runtime_ / "weston.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace e2e
