/*
 * Checks that EnterApplicationFolder changes the current folder to that of the running program
 * from different starting points.
 */
#include "platform/app.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ApplicationFolder : public testing::Test {
  protected:
    void TearDown() override { fs::current_path(startFolder_); }

  private:
    // Read before the test body changes it, so TearDown can go back.
    fs::path startFolder_ = fs::current_path();
};

TEST_F(ApplicationFolder, IsTheExecutablesFolderWhateverTheStartFolder) {
    // On Linux this link leads to the running program, whatever the current folder is.
    fs::path exeFolder = fs::canonical("/proc/self/exe").parent_path();
    for (const fs::path& start : {fs::path("/"), fs::temp_directory_path(), exeFolder / ".."}) {
        fs::current_path(start);
        ASSERT_TRUE(platform::EnterApplicationFolder());
        EXPECT_EQ(fs::current_path(), exeFolder) << "started in " << start;
    }
}

} // namespace
