#pragma once
// An audio output that plays nothing and keeps every sound started and every volume change,
// with the channel and the volume of that moment, so the game's sound can be tested without a
// sound card.
#include "platform/audio/audio.h"

#include <vector>

namespace platform {

struct PlayedSound {
    std::shared_ptr<Sound> sound;
    const Channel* channel;
    float volume; // the channel's volume when the sound started
};

struct VolumeChange {
    const Channel* channel;
    float volume;
};

class RecordingAudioOutput : public AudioOutput {
  public:
    void Play(const std::shared_ptr<Sound>& sound, const Channel& channel) override;
    void VolumeChanged(const Channel& channel) override;

    std::vector<PlayedSound> played;
    std::vector<VolumeChange> volumeChanges;
};

} // namespace platform
