/*
 * Start opens the microphone and launches a thread that loads the recogniser, then moves sound
 * from SDL's queue through it block by block. Recognised words get a clock time and join a list
 * under the mutex, which TakeHeard swaps for an empty one.
 */
#include "platform/listen/sdl/sdl_listener.h"

#include "platform/clock/clock.h"
#include "platform/wrapping_int.h"

#include <SDL.h>
#include <array>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

// A block as the capture device delivers it: 32 ms.
constexpr int BLOCK_SAMPLES = 512;
constexpr int64_t SAMPLES_PER_MS = LISTEN_RATE / 1000;

} // namespace

ListenStart SdlListener::Start(std::span<const std::string_view> words) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {nullptr, std::string("there is no sound system: ") + SDL_GetError()};
    std::unique_ptr<SdlListener> listener(new SdlListener());
    SDL_AudioSpec wanted{};
    wanted.freq = LISTEN_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = BLOCK_SAMPLES;
    SDL_AudioSpec obtained;
    // No callback is set, so SDL queues the sound for Listen to fetch. Allowing no changes makes
    // SDL convert to the wanted format, so `obtained` need not be checked.
    listener->device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    if (listener->device_ == 0) {
        const std::string error = std::string("no microphone can be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, error};
    }
    // Capture starts before the model is loaded; sound arriving meanwhile waits in the queue.
    SDL_PauseAudioDevice(listener->device_, 0);
    // The thread gets its own copies of the words, since the caller's views may not outlive this
    // call.
    listener->thread_ = std::thread(&SdlListener::Listen, listener.get(),
                                    std::vector<std::string>(words.begin(), words.end()));
    return {std::move(listener), {}};
}

SdlListener::~SdlListener() {
    // The thread uses the device and the members, so it must have ended before the device is
    // closed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<HeardWord> SdlListener::TakeHeard() {
    const std::lock_guard lock(mutex_);
    return std::exchange(heard_, {});
}

void SdlListener::Listen(std::vector<std::string> words) {
    const std::vector<std::string_view> vocabulary(words.begin(), words.end());
    WordRecogniser recogniser(vocabulary, WordRecogniser::InstalledModelFolder());
    // Start has already returned success, so a failure here shows only on stderr and TakeHeard
    // stays empty.
    if (!recogniser.Ok()) {
        std::fprintf(stderr, "Cadexa cannot listen: %s; play by keys and clicks\n",
                     recogniser.Error().c_str());
        return;
    }
    std::array<int16_t, BLOCK_SAMPLES> block;
    while (!stop_) {
        const uint32_t bytes = SDL_DequeueAudio(device_, block.data(), sizeof block);
        if (bytes == 0) {
            SDL_Delay(5);
            continue;
        }
        // A block may come back partly filled, so the length is taken from the bytes received.
        const auto recognised = recogniser.Feed({block.data(), bytes / sizeof(int16_t)});
        if (recognised.empty()) continue;
        // The clock now stands at the end of the sound fed and of what still waits in the queue.
        const auto waiting =
            static_cast<int64_t>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t));
        const int32_t now = Millisecs();
        // Locked only after decoding, so TakeHeard never waits for the recogniser.
        const std::lock_guard lock(mutex_);
        for (const RecognisedWord& word : recognised) {
            // With 48000 samples fed, a word ending at 44800 and 1600 waiting, (3200 + 1600) / 16
            // puts its end 300 ms ago.
            const int64_t ago = (recogniser.Fed() - word.endSample + waiting) / SAMPLES_PER_MS;
            heard_.push_back({word.word, WrappingSubtract(now, static_cast<int32_t>(ago))});
        }
    }
}

} // namespace platform
