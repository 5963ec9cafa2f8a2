// The browser's listening module: the recogniser alone, run in a Web Worker of the page's
// (web/listen/), apart from the game's program, so that only players who listen download it and
// its model, and decoding never holds up a frame. The worker writes the model into this module's
// files, opens the recogniser and feeds it the microphone's sound as it comes.
#include "platform/listen/pocketsphinx/word_recogniser.h"

#include <emscripten.h>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::unique_ptr<platform::WordRecogniser> recogniser;
// The words the last call gave out; kept until the next call, for the worker to read.
std::string given;

constexpr int64_t SAMPLES_PER_MS = platform::LISTEN_RATE / 1000;

} // namespace

// Opens the recogniser on the installed model for the words, given separated by blanks. Empty
// when it is open; otherwise why it is not, in a player's words.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ListenOpen(const char* wordList) {
    std::vector<std::string> words;
    std::istringstream in(wordList);
    for (std::string word; in >> word;)
        words.push_back(word);
    const std::vector<std::string_view> vocabulary(words.begin(), words.end());
    recogniser = std::make_unique<platform::WordRecogniser>(
        vocabulary, platform::WordRecogniser::InstalledModelFolder());
    given = recogniser->Ok() ? "" : recogniser->Error();
    if (!recogniser->Ok()) recogniser.reset();
    return given.c_str();
}

// Decodes `count` samples (16 kHz mono): a line for each word now recognised, its word and how
// many milliseconds of the sound fed came after its end.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ListenFeed(const int16_t* samples, int32_t count) {
    given.clear();
    if (!recogniser || count <= 0) return given.c_str();
    const auto words = recogniser->Feed({samples, static_cast<size_t>(count)});
    for (const platform::RecognisedWord& word : words)
        given += word.word + " " +
                 std::to_string((recogniser->Fed() - word.endSample) / SAMPLES_PER_MS) + "\n";
    return given.c_str();
}
