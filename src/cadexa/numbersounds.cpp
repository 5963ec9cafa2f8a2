#include "cadexa/numbersounds.h"

#include <algorithm>

namespace cadexa {
namespace {

#ifdef __EMSCRIPTEN__
// The browser's build has one thread: the sounds are decoded in LoadSounds, before any frame.
constexpr std::launch DECODING = std::launch::deferred;
#else
constexpr std::launch DECODING = std::launch::async;
#endif

void PlayIfLoaded(const std::shared_ptr<platform::Sound>& sound, platform::Channel& channel) {
    if (sound) platform::PlaySound(sound, channel);
}

} // namespace

TDigitSpeaker::~TDigitSpeaker() {
    WaitForSounds();
}

int32_t TDigitSpeaker::LoadSounds(const std::string& folder, const std::string& extension) {
    WaitForSounds();
    loading_ = std::async(DECODING, [folder, extension] {
        Sounds sounds;
        for (size_t digit = 0; digit < 10; ++digit)
            sounds[digit] =
                platform::LoadSound(folder + "/" + std::to_string(digit) + "." + extension, 0);
        sounds[10] = platform::LoadSound(folder + "/point." + extension, 0);
        return sounds;
    });
    if constexpr (DECODING == std::launch::deferred) WaitForSounds();
    return 0;
}

void TDigitSpeaker::WaitForSounds() {
    if (!loading_.valid()) return;
    const Sounds sounds = loading_.get();
    std::copy_n(sounds.begin(), numbers.size(), numbers.begin());
    point = sounds[10];
}

int32_t TDigitSpeaker::PlayDigit(int32_t digit, platform::Channel& channel) {
    WaitForSounds();
    if (digit < 0) return 0;
    if (digit >= 10) {
        PlayIfLoaded(point, channel);
    } else {
        PlayIfLoaded(numbers[static_cast<size_t>(digit)], channel);
    }
    return 0;
}

} // namespace cadexa
