// Which folder the digit sounds come from when another user could change one of them: the
// settings' rule holds for sounds too. Desktop only: it gives files to another user and reads
// what the game said on stderr.
#include "cadexa/file_locations.h"
#include "cadexa/temp_folder.h"
#include "support/child.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cadexa {
namespace {

namespace fs = std::filesystem;

// A folder whose settings would be refused gives no sounds either: the next one is taken, with
// one line for each passed over.
struct RefusedSoundCase {
    const char* name;
    std::vector<std::string> changed; // what another user may change
    bool theirs;                      // given to that user, else writable by every user
    std::string found;
};

void PrintTo(const RefusedSoundCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSounds : public testing::TestWithParam<RefusedSoundCase> {};

TEST_P(RefusedSounds, AreNotTakenAndTheNextFolderIs) {
    const RefusedSoundCase& c = GetParam();
    const auto other = testing_support::UnprivilegedUser();
    if (c.theirs && (geteuid() != 0 || !other)) GTEST_SKIP() << "only root can give files away";
    testing_support::TempFolder root;
    const auto at = [&root](const std::string& path) { return root.Path() / path; };
    for (const char* folder : {"config/Sound", "data/Sound", "share/Sound"})
        fs::create_directories(at(folder));
    for (const std::string& changed : c.changed) {
        if (c.theirs)
            ASSERT_EQ(chown(at(changed).c_str(), other->uid, other->gid), 0);
        else
            ASSERT_EQ(chmod(at(changed).c_str(), 0777), 0);
    }
    const FileLocations locations{false,
                                  at("config/settings.ini"),
                                  {at("config/Sound"), at("data/Sound"), at("share/Sound")}};

    testing::internal::CaptureStderr();
    const fs::path found = FindSoundFolder(locations);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(found, c.found.empty() ? fs::path() : at(c.found));
    EXPECT_EQ(static_cast<size_t>(std::count(said.begin(), said.end(), '\n')), c.changed.size())
        << said;
    EXPECT_TRUE(said.starts_with("Cadexa does not take its sounds from " +
                                 at("config/Sound").string() + ", which "))
        << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSounds,
    testing::Values(
        RefusedSoundCase{"TheSettingsFolderOfAnotherUser", {"config"}, true, "data/Sound"},
        RefusedSoundCase{"ASoundFolderEveryUserCanWrite", {"config/Sound"}, false, "data/Sound"},
        RefusedSoundCase{"AUserVoicePackOfAnotherUser", {"config", "data"}, true, "share/Sound"},
        RefusedSoundCase{
            "EveryOneRefusedLeavesTheGameSilent", {"config", "data", "share"}, false, ""}),
    [](const testing::TestParamInfo<RefusedSoundCase>& test) {
        return std::string(test.param.name);
    });

} // namespace
} // namespace cadexa
