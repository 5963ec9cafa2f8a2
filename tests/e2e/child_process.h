#pragma once
// Programs started from an end-to-end test: a child process with its own working folder,
// environment additions and output files, waited for by polling so that a test never hangs on
// it, and killed when the test lets go of it. Also a one-shot command whose output is captured.
// POSIX only; nothing here knows about the game.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

using Environment = std::vector<std::pair<std::string, std::string>>;

class ChildProcess {
  public:
    // Runs argv[0] in `folder` with the test's environment plus `extra`, standard output and
    // error written to the given files, no standard input, and files no larger than
    // `fileSizeLimit` bytes when one is given. Started() is false when it failed.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                 const Environment& extra, const std::filesystem::path& stdoutFile,
                 const std::filesystem::path& stderrFile,
                 std::optional<rlim_t> fileSizeLimit = std::nullopt);
    // Ends the process if it still runs (terminate, then kill after 5 s) and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit status once the process has ended within the timeout; -1 for a process ended by
    // a signal; nullopt while it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    bool Running();

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a shell command line and returns what it wrote to standard output; the exit status goes
// to *status when given.
std::string RunCommand(const std::string& command, int* status = nullptr);

// Polls `condition` every `interval` until it holds or `timeout` has passed; the last result.
template <class Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace e2e
