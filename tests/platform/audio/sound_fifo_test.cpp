// The sound loader on a FIFO, which must not wait for a writer. Needs a second thread to free a
// reader that did wait, so it is built for the desktop only.
#include "platform/audio/audio.h"
#include "support/fifo_guard.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

TEST(LoadSound, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("cadexa-fifo-" + std::to_string(getpid())))
            .string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::shared_ptr<Sound> sound;
    testing::internal::CaptureStderr();
    const bool hung = testing_support::HungOnFifo(fifo, [&] { sound = LoadSound(fifo); });
    const std::string said = testing::internal::GetCapturedStderr();
    unlink(fifo.c_str());
    EXPECT_FALSE(hung);
    EXPECT_FALSE(sound);
    EXPECT_NE(said.find(fifo + ": is not a regular file"), std::string::npos) << said;
}

} // namespace
} // namespace platform
