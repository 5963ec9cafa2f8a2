#include "platform/audio/testing/recording_audio_output.h"

namespace platform {

void RecordingAudioOutput::Play(const std::shared_ptr<Sound>& sound, const Channel& channel) {
    played.push_back(PlayedSound{sound, &channel, channel.Volume()});
}

void RecordingAudioOutput::VolumeChanged(const Channel& channel) {
    volumeChanges.push_back(VolumeChange{&channel, channel.Volume()});
}

} // namespace platform
