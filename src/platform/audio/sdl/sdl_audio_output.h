#pragma once
// Plays sounds on the sound card through an SDL audio device: 16-bit stereo at 44100 Hz (SDL
// converts where the device differs), one voice per channel, mixed with saturation at each
// channel's volume in SDL's audio thread. Only the audio subsystem of SDL is started; there is
// no streaming, no panning and no effects.
#include "platform/audio/audio.h"

#include <backend_only.h>
#include <cstdint>
#include <memory>
#include <vector>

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
    struct Voice {
        const Channel* channel; // identifies the channel; never read from the audio thread
        std::shared_ptr<Sound> sound;
        size_t frame = 0;
        float volume = 1.0f;
    };

    SdlAudioOutput() = default;
    static void Callback(void* self, uint8_t* stream, int length);
    void Mix(int16_t* out, size_t frames);

    uint32_t device_ = 0;       // SDL's device id
    std::vector<Voice> voices_; // guarded by the device lock
};

} // namespace platform
