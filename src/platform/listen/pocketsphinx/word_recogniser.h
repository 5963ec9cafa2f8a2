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

// A word of the decoder's running best path, and the frame (10 ms) its sound ends at, counted
// from the start of the stream.
struct PathWord {
    std::string word;
    int64_t endFrame;
};

// Which words of an utterance's running best path are settled enough to give out. The path the
// decoder holds while the sound still comes changes its mind: a word is given only once it
// ended a moment ago and has stood in its place on the path for a while of decoding, so that
// frames decoded in one go (the start of speech arrives at once) or a path that is soon
// overturned give nothing. Each word of the utterance is given once.
class SettledWords {
  public:
    // The path's words (fillers left out) once `frame` frames have been decoded; returns those
    // newly settled.
    std::vector<PathWord> Update(const std::vector<PathWord>& path, int64_t frame);
    // The utterance's end: its final path's words not given yet.
    std::vector<PathWord> Finish(const std::vector<PathWord>& path);

  private:
    struct Seen {
        std::string word;
        int64_t sinceFrame; // first decoded with this word in its place
    };
    size_t given_ = 0;       // words of the utterance given out
    std::vector<Seen> seen_; // the path's words after those given, as last seen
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
    // The words of the decoder's best path, fillers left out.
    std::vector<PathWord> BestPath() const;
    void EndUtterance(std::vector<RecognisedWord>& out);

    cmd_ln_s* config_ = nullptr;
    ps_decoder_s* decoder_ = nullptr;
    std::string error_;
    bool inUtterance_ = false; // the decoder is inside speech
    int64_t fed_ = 0;          // samples fed in all
    SettledWords settled_;     // of the utterance under way
};

} // namespace platform
