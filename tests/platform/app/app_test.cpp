/*
 * Checks that the reported executable folder depends on where the test program lies and that
 * asking for it leaves the current folder alone.
 */
#include "platform/app/app.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ExecutableFolder : public testing::Test {
  protected:
    // The current folder belongs to the whole process, so later tests need it put back.
    void TearDown() override { fs::current_path(startFolder_); }

  private:
    fs::path startFolder_ = fs::current_path();
};

TEST_F(ExecutableFolder, IsTheFolderOfTheTestProgramWhateverTheCurrentFolder) {
    const fs::path exeFolder = fs::canonical(PLATFORM_TESTS_FOLDER);
    for (const fs::path& start : {fs::path("/"), fs::temp_directory_path(), exeFolder / ".."}) {
        fs::current_path(start);
        EXPECT_EQ(platform::ExecutableFolder(), exeFolder) << "started in " << start;
        EXPECT_EQ(fs::current_path(), fs::canonical(start)) << "the current folder moved";
    }
}

} // namespace
