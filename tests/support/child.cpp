/*
 * Runs a function in a forked child and hands back how the child ended. RunUnprivileged builds on
 * this: under root it gives up its rights inside the child, so the test process keeps its own.
 */
#include "support/child.h"

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // Only the low eight bits of the result reach the parent.
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

std::optional<User> UnprivilegedUser() {
    if (geteuid() != 0) return User{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    // An account with uid 0 would leave the child as root.
    if (!nobody || nobody->pw_uid == 0) return std::nullopt;
    return User{nobody->pw_uid, nobody->pw_gid};
}

int RunUnprivileged(const std::function<int()>& body) {
    if (geteuid() != 0) return body();
    const std::optional<User> user = UnprivilegedUser();
    if (!user) return -1;
    const int status = RunInChild([&] {
        // The user id goes last, because without root the groups can no longer be changed.
        if (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)
            return 125;
        // A changed user makes the process undumpable, which hides /proc/self from the
        // sanitizers that read it.
        prctl(PR_SET_DUMPABLE, 1);
        return body();
    });
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
