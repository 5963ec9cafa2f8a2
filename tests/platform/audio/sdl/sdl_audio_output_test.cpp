// The SDL device fed by the mixer (whose mixing has tests of its own), through SDL's disk driver,
// which writes the mixed stream to a file at the pace of a real device.
#include "platform/audio/sdl/sdl_audio_output.h"
#include "platform/files/files.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

std::vector<int16_t> SamplesOf(const std::string& file) {
    const Bytes bytes = ReadFile(file).value_or(Bytes{});
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

// Waits, for at most ten seconds, until the file holds `count` samples.
void WaitForSamples(const std::string& file, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SamplesOf(file).size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(SdlAudioOutput, ASoundAndItsVolumeChangeReachTheDevice) {
    // One file per process: test processes may run side by side.
    const std::string file =
        testing::TempDir() + "cadexa-disk-audio-" + std::to_string(getpid()) + ".raw";
    std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        auto output = SdlAudioOutput::Open();
        ASSERT_TRUE(output);
        // A quarter of a second: still playing when the mix after the change is written.
        const auto sound = std::make_shared<Sound>(
            "constant", std::vector<int16_t>(AUDIO_RATE / 4 * AUDIO_CHANNELS, 12000));
        Channel channel;
        output->Play(sound, channel);
        SetChannelVolume(channel, 0.25f);
        output->VolumeChanged(channel);
        WaitForSamples(file, SamplesOf(file).size() + 4096 * AUDIO_CHANNELS);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<int16_t> samples = SamplesOf(file);
    std::remove(file.c_str());
    const auto lastSound =
        std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; });
    ASSERT_NE(lastSound, samples.rend()) << "nothing but silence reached the device";
    EXPECT_EQ(*lastSound, 3000);
}

} // namespace
} // namespace platform
