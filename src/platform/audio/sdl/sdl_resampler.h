#pragma once
// Converts decoded sound to the mixer's rate with SDL's audio stream, the one rate converter the
// loader uses. Only SDL's audio stream is used: no audio device is opened here.
#include <backend_only.h>
#include <cstdint>
#include <vector>

namespace platform {

// Stereo frames at one source rate, converted to AUDIO_RATE by SDL's resampler. False when SDL
// cannot convert them.
bool AppendResampled(const std::vector<int16_t>& stereo, long rate, std::vector<int16_t>& out);

} // namespace platform
