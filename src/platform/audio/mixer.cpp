#include "platform/audio/mixer.h"

#include <algorithm>

namespace platform {

void Mixer::Play(const std::shared_ptr<Sound>& sound, const Channel& channel) {
    // Finished voices are dropped here rather than while mixing, so that an audio thread never
    // frees a sound.
    std::erase_if(voices_, [&](const Voice& voice) {
        return voice.channel == &channel || voice.frame >= voice.sound->Frames();
    });
    voices_.push_back(Voice{&channel, sound, 0, channel.Volume()});
}

void Mixer::VolumeChanged(const Channel& channel) {
    for (Voice& voice : voices_) {
        if (voice.channel == &channel) voice.volume = channel.Volume();
    }
}

void Mixer::Mix(int16_t* out, size_t frames) {
    for (Voice& voice : voices_) {
        const std::vector<int16_t>& samples = voice.sound->Samples();
        const size_t count =
            std::min(frames, voice.sound->Frames() - std::min(voice.frame, voice.sound->Frames()));
        const int16_t* source = samples.data() + voice.frame * AUDIO_CHANNELS;
        for (size_t i = 0; i < count * AUDIO_CHANNELS; ++i) {
            const float mixed =
                static_cast<float>(out[i]) + static_cast<float>(source[i]) * voice.volume;
            out[i] = static_cast<int16_t>(std::clamp(mixed, -32768.0f, 32767.0f));
        }
        voice.frame += count;
    }
}

} // namespace platform
