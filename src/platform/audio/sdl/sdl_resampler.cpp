#include "platform/audio/sdl/sdl_resampler.h"

#include "platform/audio/audio.h"

#include <SDL.h>
#include <algorithm>
#include <climits>

namespace platform {

bool AppendResampled(const std::vector<int16_t>& stereo, long rate, std::vector<int16_t>& out) {
    if (rate == AUDIO_RATE || stereo.empty()) {
        out.insert(out.end(), stereo.begin(), stereo.end());
        return true;
    }
    const uint64_t sourceRate = static_cast<uint64_t>(rate);
    const uint64_t frames = stereo.size() / AUDIO_CHANNELS;
    const uint64_t wanted = (frames * AUDIO_RATE + sourceRate / 2) / sourceRate;
    // SDL counts bytes in an int.
    if (stereo.size() > INT_MAX / 4 || wanted * AUDIO_CHANNELS > INT_MAX / 4) return false;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, AUDIO_CHANNELS, static_cast<int>(rate), AUDIO_S16SYS,
                           AUDIO_CHANNELS, AUDIO_RATE);
    if (!stream) return false;
    // The stream holds the end of its input back for its filter, even through a flush; silence
    // pushed after the sound brings that end out. One push of a tenth of a second (at least
    // 1024 frames) is more than it holds at any rate the loader accepts.
    const std::vector<int16_t> silence(
        std::max<size_t>(static_cast<size_t>(rate) / 10, 1024) * AUDIO_CHANNELS, 0);
    const size_t start = out.size();
    bool converted =
        SDL_AudioStreamPut(stream, stereo.data(), static_cast<int>(stereo.size() * 2)) == 0;
    int silencesPushed = 0;
    while (converted && out.size() - start < wanted * AUDIO_CHANNELS) {
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) {
            converted = ++silencesPushed <= 4 &&
                        SDL_AudioStreamPut(stream, silence.data(),
                                           static_cast<int>(silence.size() * 2)) == 0;
            continue;
        }
        const size_t done = out.size();
        out.resize(done + static_cast<size_t>(available) / 2);
        const int got = SDL_AudioStreamGet(stream, out.data() + done, available);
        converted = got > 0;
        out.resize(done + (converted ? static_cast<size_t>(got) / 2 : 0));
    }
    SDL_FreeAudioStream(stream);
    out.resize(converted ? start + static_cast<size_t>(wanted) * AUDIO_CHANNELS : start);
    return converted;
}

} // namespace platform
