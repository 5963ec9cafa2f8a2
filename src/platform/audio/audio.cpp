#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

AudioOutput* installed = nullptr;

} // namespace

void SetAudioOutput(AudioOutput* output) {
    installed = output;
}

std::shared_ptr<Channel> AllocChannel() {
    return std::make_shared<Channel>();
}

void SetChannelVolume(Channel& channel, float volume) {
    // Not-a-number would pass any clamp unchanged; it is taken as silence.
    channel.volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (installed) installed->VolumeChanged(channel);
}

void PlaySound(const std::shared_ptr<Sound>& sound, Channel& channel) {
    if (sound && installed) installed->Play(sound, channel);
}

} // namespace platform
