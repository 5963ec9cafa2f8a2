/*
 * Checks the registry of files built into the program: lookup by exact name, replacement, and
 * reading through the "incbin::" prefix. The last test compares the embedded font with its source
 * on disk.
 */
#include "platform/files/embedded_files.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

// Declared outside the namespace on purpose: inside it, this would name a different function.
void RegisterPlatformFiles();

namespace platform {
namespace {

const unsigned char first[] = {1, 2, 3};
const unsigned char second[] = {9};

TEST(EmbeddedFiles, FindsWhatWasRegisteredUnderItsName) {
    RegisterEmbeddedFile("test/first", first);
    auto found = FindEmbeddedFile("test/first");
    ASSERT_TRUE(found);
    // The same address, not just equal bytes: the registry makes no copy, so a registered array
    // has to outlive its use.
    EXPECT_EQ(found->data(), first);
    EXPECT_EQ(found->size(), 3u);
    // Names are case-sensitive, and the prefix belongs to the file functions, not to the name in
    // the registry.
    EXPECT_FALSE(FindEmbeddedFile("test/First"));
    EXPECT_FALSE(FindEmbeddedFile("incbin::test/first"));
}

TEST(EmbeddedFiles, RegisteringANameAgainReplacesItsBytes) {
    RegisterEmbeddedFile("test/replaced", first);
    RegisterEmbeddedFile("test/replaced", second);
    auto found = FindEmbeddedFile("test/replaced");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data(), second);
    EXPECT_EQ(found->size(), 1u);
}

TEST(EmbeddedFiles, ThePlatformFontIsEmbeddedByteForByte) {
    RegisterPlatformFiles();
    auto embedded = ReadFile("incbin::DejaVuSans.ttf");
    auto onDisk = ReadFile(CADEXA_EMBEDDED_FONTS_DIR "/DejaVuSans.ttf");
    ASSERT_TRUE(embedded);
    ASSERT_TRUE(onDisk);
    // Guards against two empty files comparing equal.
    EXPECT_GT(embedded->size(), 1000u);
    EXPECT_EQ(*embedded, *onDisk);
}

} // namespace
} // namespace platform
