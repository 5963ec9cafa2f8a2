#include "platform/audio/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace platform {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AUDIO_CHANNELS;
    // Short buffers keep a key's sound close to the key press.
    wanted.samples = 512;
    wanted.callback = Callback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained;
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Play(const std::shared_ptr<Sound>& sound, const Channel& channel) {
    SDL_LockAudioDevice(device_);
    // Finished voices are dropped here rather than in the audio thread, so sounds are never
    // freed there.
    std::erase_if(voices_, [&](const Voice& voice) {
        return voice.channel == &channel || voice.frame >= voice.sound->Frames();
    });
    voices_.push_back(Voice{&channel, sound, 0, channel.Volume()});
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::VolumeChanged(const Channel& channel) {
    SDL_LockAudioDevice(device_);
    for (Voice& voice : voices_) {
        if (voice.channel == &channel) voice.volume = channel.Volume();
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
    size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * AUDIO_CHANNELS);
    std::memset(stream, 0, static_cast<size_t>(length));
    static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlAudioOutput::Mix(int16_t* out, size_t frames) {
    for (Voice& voice : voices_) {
        const std::vector<int16_t>& samples = voice.sound->Samples();
        size_t count =
            std::min(frames, voice.sound->Frames() - std::min(voice.frame, voice.sound->Frames()));
        const int16_t* source = samples.data() + voice.frame * AUDIO_CHANNELS;
        for (size_t i = 0; i < count * AUDIO_CHANNELS; ++i) {
            float mixed = out[i] + source[i] * voice.volume;
            out[i] = static_cast<int16_t>(std::clamp(mixed, -32768.0f, 32767.0f));
        }
        voice.frame += count;
    }
}

} // namespace platform
