#pragma once
// Plays sounds in the browser through Web Audio: each sound becomes an audio buffer the first
// time it plays, and the browser's audio thread plays it, so that a busy page never breaks a
// word up. A channel is a gain node at its volume on which one buffer plays at a time, as on the
// desktop. The browser lets sound start only after a gesture: the page resumes the output
// within its start gesture (Module.resumeAudio).
#include "platform/audio/audio.h"

#include <backend_only.h>
#include <memory>
#include <unordered_map>

namespace platform {

class WebAudioOutput : public AudioOutput {
  public:
    // nullptr where the browser offers no Web Audio.
    static std::unique_ptr<WebAudioOutput> Open();
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    void Play(const std::shared_ptr<Sound>& sound, const Channel& channel) override;
    void VolumeChanged(const Channel& channel) override;

  private:
    WebAudioOutput() = default;
    // The page's buffer of the sound, made now if it has none.
    int BufferOf(const std::shared_ptr<Sound>& sound);

    struct Buffer {
        std::weak_ptr<Sound> sound; // another sound may later live at the same address
        int id;
    };
    std::unordered_map<const Sound*, Buffer> buffers_;
    int nextBuffer_ = 1;
};

} // namespace platform
