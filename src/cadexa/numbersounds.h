#pragma once
// The digit speaker: one recorded sound per keypad key (digits 0 to 9 and the point), loaded
// once from a folder and played on a channel that the caller owns. It relies only on the
// platform's audio service. A file that is missing or does not decode leaves its key silent;
// nothing is reported, and the speaker never allocates or changes a channel itself.
#include "platform/audio.h"
#include "platform/object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace cadexa {

class TDigitSpeaker : public platform::Object {
  public:
    // Loads folder/0.extension .. folder/9.extension and folder/point.extension.
    virtual int32_t LoadSounds(const std::string& folder, const std::string& extension);
    // 0 to 9 plays that digit, 10 or more the point, below 0 nothing.
    virtual int32_t PlayDigit(int32_t digit, platform::Channel& channel);

    std::array<std::shared_ptr<platform::Sound>, 10> numbers;
    std::shared_ptr<platform::Sound> point;
};

} // namespace cadexa
