#pragma once
// The voices that play and their mixing into a stream of frames: one voice per channel, each at
// its channel's volume, added with saturation. Free of any device, so the audio thread of an
// output calls Mix under its lock and tests call it directly.
#include "platform/audio/audio.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Mixer {
  public:
    // Starts the sound on the channel, cutting off what the channel played.
    void Play(const std::shared_ptr<Sound>& sound, const Channel& channel);
    // Takes the channel's volume for what it plays.
    void VolumeChanged(const Channel& channel);
    // Adds the next `frames` stereo frames of every voice to `out`.
    void Mix(int16_t* out, size_t frames);

  private:
    struct Voice {
        const Channel* channel; // identifies the channel; never read while mixing
        std::shared_ptr<Sound> sound;
        size_t frame = 0;
        float volume = 1.0f;
    };

    std::vector<Voice> voices_;
};

} // namespace platform
