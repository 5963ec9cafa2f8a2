#include "platform/audio/sdl/sdl_audio_output.h"
#include "platform/files/files.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

std::shared_ptr<Sound> Tone(int amplitude, size_t frames) {
    std::vector<int16_t> samples;
    for (size_t f = 0; f < frames; ++f) {
        auto value = static_cast<int16_t>(amplitude * std::sin(f * 2 * M_PI * 440 / AUDIO_RATE));
        samples.push_back(value);
        samples.push_back(value);
    }
    return std::make_shared<Sound>("tone", std::move(samples));
}

std::shared_ptr<Sound> Constant(int16_t value, size_t frames) {
    return std::make_shared<Sound>("constant", std::vector<int16_t>(frames * 2, value));
}

// Runs the SDL device with the disk driver, which writes the mixed stream to a file, and
// gives back the samples written while play() was followed by a short wait. The driver
// writes at the pace of a real device.
template <typename Play> std::vector<int16_t> RecordDisk(Play play) {
    // One file per process: test processes may run side by side.
    std::string file =
        testing::TempDir() + "cadexa-disk-audio-" + std::to_string(getpid()) + ".raw";
    std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        auto output = SdlAudioOutput::Open();
        EXPECT_TRUE(output);
        if (!output) return {};
        play(*output);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Bytes bytes = ReadFile(file).value_or(Bytes{});
    std::remove(file.c_str());
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(SdlAudioOutput, PlaysOnTheDummyDriverWithoutTrouble) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto output = SdlAudioOutput::Open();
    ASSERT_TRUE(output);
    Channel first;
    Channel second;
    output->Play(Tone(10000, 2000), first);
    output->Play(Tone(10000, 100), second);
    output->VolumeChanged(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    output->Play(Tone(10000, 2000), first); // cuts the first tone off
    output->Play(Tone(10000, 0), second);
}

TEST(SdlAudioOutput, ASoundPlayedIsWrittenToTheDevice) {
    auto sound = Tone(12000, 4410);
    auto samples = RecordDisk([&](SdlAudioOutput& output) {
        Channel channel;
        output.Play(sound, channel);
    });
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(Peak(samples), 12000, 50);
}

TEST(SdlAudioOutput, AChannelAtZeroVolumeIsSilent) {
    auto sound = Tone(12000, 4410);
    auto samples = RecordDisk([&](SdlAudioOutput& output) {
        Channel channel;
        SetChannelVolume(channel, 0.0f);
        output.Play(sound, channel);
    });
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(Peak(samples), 0);
}

TEST(SdlAudioOutput, VolumeChangesReachASoundAlreadyPlaying) {
    auto sound = Tone(12000, 44100);
    auto samples = RecordDisk([&](SdlAudioOutput& output) {
        Channel channel;
        output.Play(sound, channel);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SetChannelVolume(channel, 0.25f);
        output.VolumeChanged(channel);
    });
    ASSERT_GT(samples.size(), 4096u);
    std::vector<int16_t> last(samples.end() - 2048, samples.end());
    EXPECT_NEAR(Peak(last), 3000, 50);
}

TEST(SdlAudioOutput, LoudChannelsTogetherSaturateInsteadOfWrapping) {
    auto loud = Constant(30000, 44100);
    auto samples = RecordDisk([&](SdlAudioOutput& output) {
        Channel first;
        Channel second;
        output.Play(loud, first);
        output.Play(loud, second);
    });
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32767);
    EXPECT_GE(*std::min_element(samples.begin(), samples.end()), 0);
}

} // namespace
} // namespace platform
