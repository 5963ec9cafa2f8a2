#pragma once
// Recognises the words of a small vocabulary in a stream of 16 kHz mono 16-bit sound with
// PocketSphinx, word by word as they are spoken: a word is given out once the decoder has held
// it for a moment after its end, not when the whole utterance is over, so a recited string of
// digits reaches the game one digit at a time. No SDL here: the benchmark feeds it files.
#include <backend_only.h>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ps_decoder_s;
struct cmd_ln_s;

namespace platform {

inline constexpr int LISTEN_RATE = 16000;

struct RecognisedWord {
    std::string word;
    int64_t endSample; // where the word's sound ended, counted in the samples fed
};

class WordRecogniser {
  public:
    // The acoustic model and dictionary of the folder (the en-us model as Debian installs it);
    // Ok() says whether they loaded.
    WordRecogniser(std::span<const std::string_view> words, const std::string& modelFolder);
    ~WordRecogniser();
    WordRecogniser(const WordRecogniser&) = delete;
    WordRecogniser& operator=(const WordRecogniser&) = delete;

    bool Ok() const { return decoder_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Decodes the samples; returns the words it is now sure of.
    std::vector<RecognisedWord> Feed(std::span<const int16_t> samples);
    // The end of the stream: the words still held back.
    std::vector<RecognisedWord> Finish();
    // Samples fed so far.
    int64_t Fed() const { return fed_; }

    // The folder the English model (Debian's pocketsphinx-en-us) is installed in.
    static std::string InstalledModelFolder();

  private:
    // Gives out the words of the hypothesis that are settled, or all of them at the end.
    void TakeSettled(bool final, std::vector<RecognisedWord>& out);
    void EndUtterance(std::vector<RecognisedWord>& out);

    cmd_ln_s* config_ = nullptr;
    ps_decoder_s* decoder_ = nullptr;
    std::string error_;
    bool inUtterance_ = false; // the decoder is inside speech
    int64_t fed_ = 0;          // samples fed in all
    size_t given_ = 0;         // words of this utterance given out
};

} // namespace platform
