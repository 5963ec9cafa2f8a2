#include "private_display.h"

#include "child_process.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <unistd.h>

namespace e2e {
namespace {

constexpr int READY_TIMEOUT_MS = 30000;

// The server writes its display number and a newline to this descriptor once it accepts
// clients.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(READY_TIMEOUT_MS);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

} // namespace

// Without -noreset the server starts afresh whenever its last client leaves, and the game,
// connecting while xdotool polls for its window, could find it in the middle of a reset.
PrivateDisplay::PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Only the write end goes to the server.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                 "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        std::filesystem::temp_directory_path(), Environment{}, "/dev/null", "/dev/null");
    close(fds[1]);
    const std::string number = server_->Started() ? ReadDisplayNumber(fds[0]) : std::string{};
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() = default;

} // namespace e2e
