/*
 * Drives channels and PlaySound with a recording output installed as the global one, then reads
 * back what arrived there. The fixture installs that output before each test and takes it out
 * afterwards. Volume changes and played sounds land in two separate lists, which the tests compare
 * with the state the channel itself keeps.
 */
#include "platform/audio/audio.h"
#include "platform/audio/testing/recording_audio_output.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace platform {
namespace {

class AudioTest : public testing::Test {
  protected:
    AudioTest() { SetAudioOutput(&output_); }
    // Runs before output_ is destroyed, so the global pointer never outlives the object it points
    // to.
    ~AudioTest() override { SetAudioOutput(nullptr); }

    std::shared_ptr<Sound> sound_ = std::make_shared<Sound>("beep", std::vector<int16_t>(20, 7));
    RecordingAudioOutput output_;
};

TEST_F(AudioTest, ChannelsAreSeparateAndStartAtFullVolume) {
    auto a = AllocChannel();
    auto b = AllocChannel();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Volume(), 1.0f);
    SetChannelVolume(*a, 0.25f);
    EXPECT_EQ(a->Volume(), 0.25f);
    EXPECT_EQ(b->Volume(), 1.0f);
}

struct VolumeCase {
    float given;
    float kept;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from AudioTest.
class VolumeClampTest : public AudioTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeClampTest, KeepsTheVolumeWithinZeroToOneAndTellsTheOutput) {
    auto channel = AllocChannel();
    SetChannelVolume(*channel, GetParam().given);
    EXPECT_EQ(channel->Volume(), GetParam().kept);
    // One call makes exactly one notice, and it carries the clamped volume, not the one given.
    ASSERT_EQ(output_.volumeChanges.size(), 1u);
    EXPECT_EQ(output_.volumeChanges[0].channel, channel.get());
    EXPECT_EQ(output_.volumeChanges[0].volume, GetParam().kept);
}

constexpr float INF = std::numeric_limits<float>::infinity();

// NaN compares false with everything, so a plain clamp would let it through; it has to end as 0.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeClampTest,
                         testing::Values(VolumeCase{0.0f, 0.0f}, VolumeCase{0.6f, 0.6f},
                                         VolumeCase{1.0f, 1.0f}, VolumeCase{-0.5f, 0.0f},
                                         VolumeCase{1.5f, 1.0f}, VolumeCase{INF, 1.0f},
                                         VolumeCase{-INF, 0.0f}, VolumeCase{NAN, 0.0f}));

TEST_F(AudioTest, PlayHandsTheSoundToTheOutputWithTheChannelsVolumeOfThatMoment) {
    auto channel = AllocChannel();
    SetChannelVolume(*channel, 0.5f);
    PlaySound(sound_, *channel);
    SetChannelVolume(*channel, 0.75f);
    PlaySound(sound_, *channel);

    // The first entry must still say 0.5 after the later change to 0.75.
    ASSERT_EQ(output_.played.size(), 2u);
    EXPECT_EQ(output_.played[0].sound, sound_);
    EXPECT_EQ(output_.played[0].channel, channel.get());
    EXPECT_EQ(output_.played[0].volume, 0.5f);
    EXPECT_EQ(output_.played[1].volume, 0.75f);
}

TEST_F(AudioTest, PlayingNoSoundDoesNothing) {
    auto channel = AllocChannel();
    PlaySound(nullptr, *channel);
    EXPECT_TRUE(output_.played.empty());
}

TEST_F(AudioTest, WithoutAnOutputPlayAndVolumeAreSilent) {
    SetAudioOutput(nullptr);
    auto channel = AllocChannel();
    SetChannelVolume(*channel, 0.3f);
    PlaySound(sound_, *channel);
    // The channel keeps its volume without an output to tell.
    EXPECT_EQ(channel->Volume(), 0.3f);
    EXPECT_TRUE(output_.played.empty());
    EXPECT_TRUE(output_.volumeChanges.empty());
}

} // namespace
} // namespace platform
