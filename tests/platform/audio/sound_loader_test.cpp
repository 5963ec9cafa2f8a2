/*
 * Runs the sound loader over committed sample files, over files damaged, cut or enlarged on the
 * spot, and over the shipped digit sounds. Good files are judged by measuring the decoded samples:
 * length, zero crossings and peak. Bad ones must give a null sound, and several tests also capture
 * stderr to check the reported cause. Altered data is mostly registered as an embedded file and
 * loaded by its "incbin::" name, which avoids temporary files.
 */
#include "platform/audio/audio.h"
#include "platform/files/embedded_files.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Found from the place of this source file, so the working directory does not matter. It ends in a
// slash, and an empty file name added to it names the folder itself.
const std::string DATA = (std::filesystem::path(__FILE__).parent_path() / "data").string() + "/";

// Counts sign changes of one channel: a 440 Hz tone of 0.1 s has about 88.
int ZeroCrossings(const Sound& sound, size_t channel) {
    int crossings = 0;
    const auto& s = sound.Samples();
    for (size_t f = 1; f < sound.Frames(); ++f) {
        // Samples are interleaved: channel c of frame f is at f * 2 + c.
        int16_t a = s[(f - 1) * 2 + channel];
        int16_t b = s[f * 2 + channel];
        // Zero counts as positive, so -3, 0, 5 is one crossing and not two.
        if ((a < 0) != (b < 0)) ++crossings;
    }
    return crossings;
}

int Peak(const Sound& sound, size_t channel) {
    int peak = 0;
    for (size_t f = 0; f < sound.Frames(); ++f) {
        // Widened to int, as the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sound.Samples()[f * 2 + channel])));
    }
    return peak;
}

struct ToneCase {
    const char* file;
};

void PrintTo(const ToneCase& tone, std::ostream* out) {
    *out << tone.file;
}

class ToneTest : public testing::TestWithParam<ToneCase> {};

TEST_P(ToneTest, DecodesToAStereoToneOfTheSameLengthAndPitchAt44100) {
    auto sound = LoadSound(DATA + GetParam().file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Name(), DATA + GetParam().file);
    EXPECT_EQ(sound->Samples().size(), sound->Frames() * 2);
    // Whatever the rate of the file, 0.1 s must come out as 4410 frames, give or take the rounding
    // of the conversion. An 8000 Hz file taken as it is would give only about 800.
    EXPECT_NEAR(static_cast<double>(sound->Frames()), 4410.0, 2.0);
    EXPECT_NEAR(ZeroCrossings(*sound, 0), 88, 3);
    // A -6 dB sine peaks near half of full scale.
    EXPECT_NEAR(Peak(*sound, 0), 16384, 2500);
}

INSTANTIATE_TEST_SUITE_P(Files, ToneTest,
                         testing::Values(ToneCase{"tone-mono-8000.ogg"},
                                         ToneCase{"tone-mono-22050.ogg"},
                                         ToneCase{"tone-mono-48000.ogg"},
                                         ToneCase{"tone-mono-96000.ogg"},
                                         ToneCase{"tone-left-44100.ogg"}));

TEST(LoadSound, DuplicatesMonoIntoBothChannels) {
    auto sound = LoadSound(DATA + "tone-mono-22050.ogg");
    ASSERT_TRUE(sound);
    for (size_t f = 0; f < sound->Frames(); ++f) {
        // ASSERT stops at the first frame that differs, instead of reporting thousands.
        ASSERT_EQ(sound->Samples()[f * 2], sound->Samples()[f * 2 + 1]) << f;
    }
}

TEST(LoadSound, KeepsStereoChannelsApart) {
    auto sound = LoadSound(DATA + "tone-left-44100.ogg");
    ASSERT_TRUE(sound);
    EXPECT_GT(Peak(*sound, 0), 10000);
    // The silent channel may hold a small residue; a copy of the left one would peak above 10000.
    EXPECT_LT(Peak(*sound, 1), 500);
}

TEST(LoadSound, ReadsEmbeddedFiles) {
    // Static because the registry refers to the bytes it is given and does not copy them, so they
    // must outlive the test.
    static const Bytes bytes = *ReadFile(DATA + "tone-mono-22050.ogg");
    RegisterEmbeddedFile("test/tone.ogg", bytes);
    auto embedded = LoadSound("incbin::test/tone.ogg");
    auto onDisk = LoadSound(DATA + "tone-mono-22050.ogg");
    ASSERT_TRUE(embedded && onDisk);
    EXPECT_EQ(embedded->Samples(), onDisk->Samples());
}

struct UnusableCase {
    const char* file;
    const char* cause; // what the line on stderr says; nullptr for no line
};

// The folder case has an empty file name, which would leave its failure message without a subject.
void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << (*c.file ? c.file : "the data folder");
}

class UnusableSoundTest : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableSoundTest, GivesNoSoundAndNamesTheFileUnlessItIsMissing) {
    const std::string path = DATA + GetParam().file;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadSound(path));
    const std::string said = testing::internal::GetCapturedStderr();
    // A missing file is an ordinary case and must leave stderr empty; every other cause has to be
    // reported.
    if (!GetParam().cause) {
        EXPECT_EQ(said, "");
        return;
    }
    // One newline means one line, so a cause is not reported twice.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path + ": " + GetParam().cause), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableSoundTest,
    testing::Values(UnusableCase{"missing.ogg", nullptr},
                    UnusableCase{"empty.ogg", "is no complete Ogg stream"},
                    UnusableCase{"truncated.ogg", "is no complete Ogg stream"},
                    UnusableCase{"wave-data.ogg", "is no complete Ogg stream"},
                    UnusableCase{"", "is a directory"},
                    // A spoken key lasts a second; this is a wrong file, and it stays silent.
                    UnusableCase{"silence-10.5s.ogg", "is longer than 10 seconds"}));

TEST(LoadSound, ASoundOfJustUnderTenSecondsLoadsWhole) {
    const auto sound = LoadSound(DATA + "silence-9.5s.ogg");
    ASSERT_TRUE(sound);
    // 9.5 s are 418950 frames, with 441 allowed either way: a sound cut off early would fall
    // outside.
    EXPECT_NEAR(static_cast<double>(sound->Frames()), 9.5 * AUDIO_RATE, 0.01 * AUDIO_RATE);
}

// Sparse, so they take no room on the disk; a decoder that read them whole would need their size
// in memory, and one terabyte ends the program.
class HugeSoundTest : public testing::TestWithParam<uint64_t> {};

TEST_P(HugeSoundTest, IsRefusedUnreadWithItsCause) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("cadexa-huge-" + std::to_string(getpid()) + ".ogg"))
                                 .string();
    {
        // An Ogg stream's start, so only the size tells it from a sound.
        const Bytes start = *ReadFile(DATA + "tone-mono-22050.ogg");
        ASSERT_TRUE(WriteFileAtomic(path, start));
    }
    std::error_code error;
    // Growing the file adds zeros after the valid start. A file system that cannot hold the size
    // reports an error, and the test is then skipped, not failed.
    std::filesystem::resize_file(path, GetParam(), error);
    if (error) {
        unlink(path.c_str());
        GTEST_SKIP() << "this file system holds no file of " << GetParam() << " bytes";
    }
    testing::internal::CaptureStderr();
    const auto sound = LoadSound(path);
    const std::string said = testing::internal::GetCapturedStderr();
    unlink(path.c_str());
    EXPECT_FALSE(sound);
    // Compares everything on stderr, so a second message would fail as well.
    EXPECT_EQ(said, path + ": is larger than 16 MB; it is not played\n");
}

// The smallest size above the limit, 16777217 bytes, then one beyond a signed 32-bit count, then
// one terabyte.
INSTANTIATE_TEST_SUITE_P(Sizes, HugeSoundTest,
                         testing::Values((uint64_t{16} << 20) + 1, uint64_t{3} << 30,
                                         uint64_t{1} << 40));

// Cuts of the whole file, made here, at places the committed files do not cover.
class CutSoundTest : public testing::TestWithParam<int> {};

// The parameter is the number of bytes taken off the end, except that 0 stands for a cut at the
// last page.
TEST_P(CutSoundTest, AFileCutShortGivesNoSound) {
    static const Bytes whole = *ReadFile(DATA + "tone-mono-22050.ogg");
    size_t length = 0;
    if (GetParam() == 0) {
        // Exactly at the start of the last page, where decoding alone would end quietly.
        for (size_t i = whole.size() - 4; i > 0 && length == 0; --i) {
            const auto at = whole.begin() + static_cast<std::ptrdiff_t>(i);
            if (std::equal(at, at + 4, "OggS")) length = i;
        }
        ASSERT_GT(length, 0u);
    } else {
        length = whole.size() - static_cast<size_t>(GetParam());
    }
    // The registry refers to these bytes, so they are kept for the whole run. When the outer
    // vector grows it moves its elements, and their buffers stay where they are.
    static std::vector<Bytes> keep;
    keep.push_back(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)));
    std::string name = "test/cut-" + std::to_string(GetParam()) + ".ogg";
    RegisterEmbeddedFile(name, keep.back());
    EXPECT_FALSE(LoadSound("incbin::" + name));
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutSoundTest, testing::Values(0, 1, 100, 3000));

TEST(LoadSound, DamagedAudioDataGivesNoSoundAndNoCrash) {
    static Bytes damaged = *ReadFile(DATA + "tone-mono-22050.ogg");
    // XOR with a nonzero value changes each of the 64 bytes. The start and the length of the file
    // stay as they were, so only the check of the data itself can notice.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i)
        damaged[i] ^= 0x5A;
    RegisterEmbeddedFile("test/damaged.ogg", damaged);
    EXPECT_FALSE(LoadSound("incbin::test/damaged.ogg"));
}

TEST(LoadSound, EveryShippedDigitSoundLoads) {
    for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "point"}) {
        auto sound = LoadSound(std::string(CADEXA_ASSETS_DIR) + "/Sound/" + name + ".ogg");
        ASSERT_TRUE(sound) << name;
        // Between a twentieth of a second and one second: 2205 to 44100 frames.
        EXPECT_GT(sound->Frames(), static_cast<size_t>(AUDIO_RATE / 20)) << name;
        EXPECT_LT(sound->Frames(), static_cast<size_t>(AUDIO_RATE)) << name;
    }
}

} // namespace
} // namespace platform
