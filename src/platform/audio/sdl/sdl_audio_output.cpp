#include "platform/audio/sdl/sdl_audio_output.h"

#include <SDL.h>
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
    mixer_.Play(sound, channel);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::VolumeChanged(const Channel& channel) {
    SDL_LockAudioDevice(device_);
    mixer_.VolumeChanged(channel);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
    const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * AUDIO_CHANNELS);
    std::memset(stream, 0, static_cast<size_t>(length));
    static_cast<SdlAudioOutput*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

} // namespace platform
