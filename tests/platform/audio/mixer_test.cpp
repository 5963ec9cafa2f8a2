/*
 * Plays constant-valued sounds through a Mixer and compares the blocks it returns sample by
 * sample, so that each expected mix is simple arithmetic. Every request continues where the one
 * before it stopped, which makes the order of playing, changing volume and asking for frames part
 * of each test.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

std::shared_ptr<Sound> Constant(int16_t value, size_t frames) {
    // A length in frames needs one sample for each channel, hence the product.
    return std::make_shared<Sound>("constant",
                                   std::vector<int16_t>(frames * AUDIO_CHANNELS, value));
}

// The next frames of the mix, from silence, as the audio thread asks for them.
std::vector<int16_t> Next(Mixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * AUDIO_CHANNELS, 0);
    mixer.Mix(out.data(), frames);
    return out;
}

std::vector<int16_t> Filled(int16_t value, size_t frames) {
    return std::vector<int16_t>(frames * AUDIO_CHANNELS, value);
}

TEST(Mixer, PlaysASoundAtItsChannelsVolumeToItsEndAndThenSilence) {
    Mixer mixer;
    Channel full;
    Channel muted;
    SetChannelVolume(muted, 0.0f);
    mixer.Play(Constant(1200, 6), full);
    mixer.Play(Constant(3000, 6), muted);
    EXPECT_EQ(Next(mixer, 4), Filled(1200, 4));
    // The sound has 6 frames and the blocks have 4, so the second block holds its last 2 frames
    // and then 2 of silence. The muted sound adds nothing throughout.
    std::vector<int16_t> ending = Filled(1200, 2);
    ending.resize(4 * AUDIO_CHANNELS, 0);
    EXPECT_EQ(Next(mixer, 4), ending);
    EXPECT_EQ(Next(mixer, 4), Filled(0, 4));
}

TEST(Mixer, AVolumeChangeReachesASoundAlreadyPlaying) {
    Mixer mixer;
    Channel channel;
    mixer.Play(Constant(12000, 100), channel);
    EXPECT_EQ(Next(mixer, 10), Filled(12000, 10));
    SetChannelVolume(channel, 0.25f);
    EXPECT_EQ(Next(mixer, 10), Filled(12000, 10)); // not told yet
    // The mixer goes on with the volume it last heard of until this call; then 12000 * 0.25 gives
    // 3000.
    mixer.VolumeChanged(channel);
    EXPECT_EQ(Next(mixer, 10), Filled(3000, 10));
}

TEST(Mixer, PlayingOnAChannelCutsOffWhatItPlayedAndLeavesOtherChannels) {
    Mixer mixer;
    Channel first;
    Channel second;
    mixer.Play(Constant(1000, 50), first);
    mixer.Play(Constant(100, 50), second);
    EXPECT_EQ(Next(mixer, 5), Filled(1100, 5));
    mixer.Play(Constant(2000, 50), first);
    // 2000 + 100. Had the first sound gone on as well, the sum would be 3100.
    EXPECT_EQ(Next(mixer, 5), Filled(2100, 5));
}

TEST(Mixer, LoudChannelsTogetherSaturateInsteadOfWrapping) {
    for (const int16_t loud : {int16_t{30000}, int16_t{-30000}}) {
        Mixer mixer;
        Channel first;
        Channel second;
        mixer.Play(Constant(loud, 8), first);
        mixer.Play(Constant(loud, 8), second);
        // 30000 + 30000 is 60000, which would wrap to -5536 in 16 bits; it must stop at 32767, and
        // the negative sum at -32768.
        EXPECT_EQ(Next(mixer, 8), Filled(loud > 0 ? int16_t{32767} : int16_t{-32768}, 8)) << loud;
    }
}

} // namespace
} // namespace platform
