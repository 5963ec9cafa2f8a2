#pragma once
// Runs part of a test in a forked child, for what must not touch the test process itself: dying
// by a signal in the middle of a save, or dropping root for a user whom permission bits bind.
// The child leaves with _exit, so no exit handlers or leak checks of the parent's state run there.
#include <functional>
#include <optional>
#include <sys/types.h>

namespace testing_support {

// The wait status of a child that ran `body` and then exited with its result.
int RunInChild(const std::function<int()>& body);

struct User {
    uid_t uid;
    gid_t gid;
};

// Who RunUnprivileged runs as: this process's own user, or "nobody" when it is root.
// nullopt when root and there is no such user.
std::optional<User> UnprivilegedUser();

// `body`'s result, run as UnprivilegedUser(): in a child that has dropped root, or directly
// when the test is not root. -1 when rights could not be dropped or the child died.
int RunUnprivileged(const std::function<int()>& body);

} // namespace testing_support
