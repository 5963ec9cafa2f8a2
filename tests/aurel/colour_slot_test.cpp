#include "aurel/colour.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace aurel {
namespace {

// The slot is process-wide, so its empty state is checked in a fresh process of its own.
TEST(ColourSavedSlot, IsEmptyBeforeTheFirstSave) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(TColour::GetSaved() == nullptr ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace aurel
