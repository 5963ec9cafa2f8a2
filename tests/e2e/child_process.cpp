/*
 * Starts a program with fork and execve and learns of its end through waitpid. Running() collects
 * the exit status without blocking and stores it; WaitForExit() polls it, and the destructor
 * relies on both before it resorts to force. RunCommand() goes through a shell pipe instead and
 * blocks until the output ends.
 */
#include "child_process.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

// The environment strings, prepared before fork so that the child only calls what is safe
// after forking.
std::vector<std::string> EnvironmentWith(const Environment& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        // An inherited entry that `extra` also names is dropped, since a lookup usually finds the
        // first duplicate. The "=" keeps PATH from matching PATHEXT=x.
        for (const auto& [name, value] : extra)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced) entries.push_back(text);
    }
    for (const auto& [name, value] : extra)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers borrow the strings' buffers, so `strings` must stay alive and unchanged until
// execve; the null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int StatusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& folder, const Environment& extra,
                           const std::filesystem::path& stdoutFile,
                           const std::filesystem::path& stderrFile,
                           std::optional<rlim_t> fileSizeLimit) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = EnvironmentWith(extra);
    std::vector<char*> argp = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const std::string dir = folder.string();
    const std::string out = stdoutFile.string();
    const std::string err = stderrFile.string();

    pid_ = fork();
    // The parent leaves here, with the child's id or with -1 when fork failed. What follows runs
    // in the child, which must end in execve or _exit and never return into the test.
    if (pid_ != 0) return;
    const int input = open("/dev/null", O_RDONLY);
    // Opened before chdir, so relative output paths still start from the test's own working
    // folder.
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || error < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    // A group of its own, so that the whole program can be signalled and nothing of ours is.
    setpgid(0, 0);
    if (fileSizeLimit) {
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
}

ChildProcess::~ChildProcess() {
    // Running() may have just reaped the process; its id can then belong to another one and must
    // not be signalled.
    if (!Running()) return;
    // Asked first, so that a server can remove its lock and socket files.
    kill(pid_, SIGTERM);
    if (WaitForExit(std::chrono::seconds(5))) return;
    kill(pid_, SIGKILL);
    int waitStatus = 0;
    waitpid(pid_, &waitStatus, 0);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    PollUntil([this] { return !Running(); }, timeout);
    return status_;
}

bool ChildProcess::Running() {
    // A reaped child cannot be waited for twice: waitpid would return -1, which the test below
    // would take for still running.
    if (pid_ <= 0 || status_) return false;
    int waitStatus = 0;
    if (waitpid(pid_, &waitStatus, WNOHANG) != pid_) return true;
    status_ = StatusOf(waitStatus);
    return false;
}

std::string RunCommand(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    size_t count = 0;
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), count);
    const int waitStatus = pclose(pipe);
    if (status) *status = StatusOf(waitStatus);
    return output;
}

} // namespace e2e
