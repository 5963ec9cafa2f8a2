#pragma once
// Plays sounds on the sound card through an SDL audio device: 16-bit stereo at 44100 Hz (SDL
// converts where the device differs), mixed by the Mixer in SDL's audio thread. Only the audio
// subsystem of SDL is started; there is no streaming, no panning and no effects.
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"

#include <backend_only.h>
#include <cstdint>
#include <memory>

namespace platform {

class SdlAudioOutput : public AudioOutput {
  public:
    // nullptr when there is no audio device to open.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(const std::shared_ptr<Sound>& sound, const Channel& channel) override;
    void VolumeChanged(const Channel& channel) override;

  private:
    SdlAudioOutput() = default;
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t device_ = 0; // SDL's device id
    Mixer mixer_;         // guarded by the device lock
};

} // namespace platform
