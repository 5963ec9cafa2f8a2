#include "platform/listen/pocketsphinx/word_recogniser.h"

#include <pocketsphinx.h>
#include <string>

namespace platform {
namespace {

// 10 ms frames of 160 samples.
constexpr int64_t FRAME_SAMPLES = LISTEN_RATE / 100;
// How long the best path must have kept a word past its end before it is given out: long enough
// for the decoder to stop changing its mind, short enough to feel immediate.
constexpr int HOLD_FRAMES = 20;

// "one(2)", the dictionary's second pronunciation, is the word "one".
std::string BaseWord(const char* word) {
    std::string base(word);
    if (const size_t open = base.find('('); open != std::string::npos) base.resize(open);
    return base;
}

// Silence, noise, and the grammar's empty steps, which the decoder names "(NULL)".
bool IsFiller(const char* word) {
    return word[0] == 0 || word[0] == '<' || word[0] == '[' || word[0] == '(';
}

// Any number of the words, or none, so that a noise can end as no word at all.
std::string Grammar(std::span<const std::string_view> words) {
    std::string grammar = "#JSGF V1.0;\ngrammar words;\npublic <words> = ( ";
    for (size_t index = 0; index < words.size(); ++index)
        grammar += (index ? " | " : "") + std::string(words[index]);
    return grammar + " )* ;\n";
}

} // namespace

std::string WordRecogniser::InstalledModelFolder() {
    return CADEXA_SPEECH_MODEL_FOLDER;
}

WordRecogniser::WordRecogniser(std::span<const std::string_view> words,
                               const std::string& modelFolder) {
    const std::string hmm = modelFolder + "/en-us";
    const std::string dict = modelFolder + "/cmudict-en-us.dict";
    // A word costs much more than the default: short words ("oh", "two") crept in between the
    // digits said. Wider beams keep the pitch-shifted voices' words on the path.
    config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(),
                          "-wip", "1e-3", "-beam", "1e-80", "-wbeam", "1e-60", "-pbeam", "1e-80",
                          "-logfn", "/dev/null", nullptr);
    if (!config_) {
        error_ = "the speech model in " + modelFolder + " cannot be read";
        return;
    }
    decoder_ = ps_init(config_);
    if (!decoder_) {
        error_ = "the speech model in " + modelFolder + " cannot be loaded";
        return;
    }
    const std::string grammar = Grammar(words);
    if (ps_set_jsgf_string(decoder_, "words", grammar.c_str()) < 0 ||
        ps_set_search(decoder_, "words") < 0 || ps_start_utt(decoder_) < 0) {
        error_ = "the words to listen for are not in the speech model's dictionary";
        ps_free(decoder_);
        decoder_ = nullptr;
    }
}

WordRecogniser::~WordRecogniser() {
    if (decoder_) ps_free(decoder_);
    if (config_) cmd_ln_free_r(config_);
}

std::vector<RecognisedWord> WordRecogniser::Feed(std::span<const int16_t> samples) {
    std::vector<RecognisedWord> out;
    if (!decoder_ || samples.empty()) return out;
    ps_process_raw(decoder_, samples.data(), samples.size(), FALSE, FALSE);
    fed_ += static_cast<int64_t>(samples.size());
    const bool inSpeech = ps_get_in_speech(decoder_) != 0;
    if (inSpeech) {
        inUtterance_ = true;
        TakeSettled(false, out);
    } else if (inUtterance_) {
        EndUtterance(out);
    }
    return out;
}

std::vector<RecognisedWord> WordRecogniser::Finish() {
    std::vector<RecognisedWord> out;
    if (decoder_ && inUtterance_) EndUtterance(out);
    return out;
}

void WordRecogniser::EndUtterance(std::vector<RecognisedWord>& out) {
    ps_end_utt(decoder_);
    TakeSettled(true, out);
    ps_start_utt(decoder_);
    inUtterance_ = false;
    given_ = 0;
}

void WordRecogniser::TakeSettled(bool final, std::vector<RecognisedWord>& out) {
    // The decoder numbers its frames from the start of the stream, silence included.
    const int64_t frames = fed_ / FRAME_SAMPLES;
    size_t position = 0;
    for (ps_seg_t* seg = ps_seg_iter(decoder_); seg; seg = ps_seg_next(seg)) {
        const char* word = ps_seg_word(seg);
        if (IsFiller(word)) continue;
        if (position++ < given_) continue;
        int start = 0;
        int end = 0;
        ps_seg_frames(seg, &start, &end);
        if (!final && frames - end < HOLD_FRAMES) {
            ps_seg_free(seg);
            break;
        }
        out.push_back({BaseWord(word), int64_t{end} * FRAME_SAMPLES});
        ++given_;
    }
}

} // namespace platform
