#include "platform/audio/web/web_audio_output.h"

#include <emscripten.h>

namespace platform {
namespace {

EM_JS(int, OpenWebAudio, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    // The page may have made it already, in a task of its own, for making one takes a while.
    const context = Module.preinitializedAudioContext || new Context({latencyHint : 'interactive'});
    Module.webAudio = {context, buffers : new Map(), channels : new Map()};
    Module.resumeAudio = function() {
        return context.resume();
    };
    return 1;
});

EM_JS(void, CloseWebAudio, (), {
    Module.webAudio.context.close();
    delete Module.webAudio;
    delete Module.resumeAudio;
});

// Interleaved 16-bit stereo frames into a buffer of two float channels.
EM_JS(void, MakeWebAudioBuffer, (int id, const int16_t* samples, int frames, int rate), {
    const buffer = Module.webAudio.context.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const first = samples >> 1;
    for (let frame = 0; frame < frames; ++frame) {
        left[frame] = HEAP16[first + 2 * frame] / 32768;
        right[frame] = HEAP16[first + 2 * frame + 1] / 32768;
    }
    Module.webAudio.buffers.set(id, buffer);
});

EM_JS(void, DropWebAudioBuffer, (int id), { Module.webAudio.buffers.delete(id); });

EM_JS(void, PlayWebAudioBuffer, (const void* channel, int id, float volume), {
    const audio = Module.webAudio;
    let voice = audio.channels.get(channel);
    if (!voice) {
        const gain = audio.context.createGain();
        gain.connect(audio.context.destination);
        voice = {gain, source : null};
        audio.channels.set(channel, voice);
    }
    voice.gain.gain.value = volume;
    // One sound at a time on a channel: a new one cuts the last off.
    if (voice.source) voice.source.stop();
    voice.source = audio.context.createBufferSource();
    voice.source.buffer = audio.buffers.get(id);
    voice.source.connect(voice.gain);
    voice.source.start();
});

EM_JS(void, SetWebAudioVolume, (const void* channel, float volume), {
    const voice = Module.webAudio.channels.get(channel);
    if (voice) voice.gain.gain.value = volume;
});

} // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open() {
    if (OpenWebAudio() == 0) return nullptr;
    return std::unique_ptr<WebAudioOutput>(new WebAudioOutput());
}

WebAudioOutput::~WebAudioOutput() {
    CloseWebAudio();
}

int WebAudioOutput::BufferOf(const std::shared_ptr<Sound>& sound) {
    auto known = buffers_.find(sound.get());
    if (known != buffers_.end() && known->second.sound.lock() == sound) return known->second.id;
    // The buffers of sounds that are gone go with them.
    std::erase_if(buffers_, [](const auto& entry) {
        if (!entry.second.sound.expired()) return false;
        DropWebAudioBuffer(entry.second.id);
        return true;
    });
    const int id = nextBuffer_++;
    MakeWebAudioBuffer(id, sound->Samples().data(), static_cast<int>(sound->Frames()), AUDIO_RATE);
    buffers_[sound.get()] = {sound, id};
    return id;
}

void WebAudioOutput::Play(const std::shared_ptr<Sound>& sound, const Channel& channel) {
    PlayWebAudioBuffer(&channel, BufferOf(sound), channel.Volume());
}

void WebAudioOutput::VolumeChanged(const Channel& channel) {
    SetWebAudioVolume(&channel, channel.Volume());
}

} // namespace platform
