// The sound loader under any bytes, as a file in the Sound folder might hold: it must give a
// sound or nothing, never crash, hang or read out of bounds. What it gives is a stereo sound at
// the mixer's rate, no longer than the loader's limit.
#include "platform/audio/audio.h"
#include "platform/files/embedded_files.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Registered anew for each input; the bytes outlive the call that reads them.
    platform::RegisterEmbeddedFile("fuzz/sound.ogg", {data, size});
    const auto sound = platform::LoadSound("incbin::fuzz/sound.ogg");
    constexpr size_t MAX_FRAMES = 10 * platform::AUDIO_RATE + platform::AUDIO_RATE / 10;
    if (sound && (sound->Samples().size() % platform::AUDIO_CHANNELS != 0 || sound->Frames() == 0 ||
                  sound->Frames() > MAX_FRAMES)) {
        std::fprintf(stderr, "a sound of %zu samples\n", sound->Samples().size());
        std::abort();
    }
    return 0;
}
