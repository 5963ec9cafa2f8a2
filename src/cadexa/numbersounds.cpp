#include "cadexa/numbersounds.h"

namespace cadexa {
namespace {

void PlayIfLoaded(const std::shared_ptr<platform::Sound>& sound, platform::Channel& channel) {
    if (sound) platform::PlaySound(sound, channel);
}

} // namespace

int32_t TDigitSpeaker::LoadSounds(const std::string& folder, const std::string& extension) {
    for (size_t digit = 0; digit < numbers.size(); ++digit) {
        numbers[digit] =
            platform::LoadSound(folder + "/" + std::to_string(digit) + "." + extension, 0);
    }
    point = platform::LoadSound(folder + "/point." + extension, 0);
    return 0;
}

int32_t TDigitSpeaker::PlayDigit(int32_t digit, platform::Channel& channel) {
    if (digit < 0) return 0;
    if (digit >= 10) {
        PlayIfLoaded(point, channel);
    } else {
        PlayIfLoaded(numbers[static_cast<size_t>(digit)], channel);
    }
    return 0;
}

} // namespace cadexa
