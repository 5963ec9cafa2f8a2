#include "platform/listen/pocketsphinx/word_recogniser.h"

#include <algorithm>
#include <array>
#include <jsgf.h>
#include <pocketsphinx.h>
#include <string>

namespace platform {
namespace {

// 10 ms frames of 160 samples.
constexpr int64_t FRAME_SAMPLES = LISTEN_RATE / 100;
// A word is given once it ended this long ago and has stood in its place on the best path this
// long: before then the decoder still changes its mind, most of all at an utterance's start.
constexpr int64_t HOLD_FRAMES = 10;
constexpr int64_t STEADY_FRAMES = 25;

// Hiss and breath, each a word of one phone that the grammar allows between the words: room
// noise the decoder would otherwise call "five" ends as one of these, which nobody said.
constexpr std::array<std::array<const char*, 2>, 4> NOISE_WORDS = {
    {{"hiss_f", "F"}, {"hiss_s", "S"}, {"hiss_sh", "SH"}, {"breath_hh", "HH"}}};

// "one(2)", the dictionary's second pronunciation, is the word "one".
std::string BaseWord(const char* word) {
    std::string base(word);
    if (const size_t open = base.find('('); open != std::string::npos) base.resize(open);
    return base;
}

// Silence, noise, and the grammar's empty steps, which the decoder names "(NULL)".
bool IsFiller(const char* word) {
    if (word[0] == 0 || word[0] == '<' || word[0] == '[' || word[0] == '(') return true;
    const std::string base = BaseWord(word);
    return std::any_of(NOISE_WORDS.begin(), NOISE_WORDS.end(),
                       [&](const auto& noise) { return base == noise[0]; });
}

// Any number of the words or noises, or none, so that a noise can end as no word at all.
std::string Grammar(std::span<const std::string_view> words) {
    std::string grammar = "#JSGF V1.0;\ngrammar words;\npublic <words> = ( ";
    for (size_t index = 0; index < words.size(); ++index)
        grammar += (index ? " | " : "") + std::string(words[index]);
    for (const auto& [noise, phone] : NOISE_WORDS)
        grammar += std::string(" | ") + noise;
    return grammar + " )* ;\n";
}

// The grammar as the decoder's search "words". ps_set_jsgf_string would do the same but keeps the
// parsed grammar for good.
bool SetGrammar(ps_decoder_t* decoder, cmd_ln_t* config, const std::string& text) {
    jsgf_t* grammar = jsgf_parse_string(text.c_str(), nullptr);
    if (!grammar) return false;
    jsgf_rule_t* rule = jsgf_get_public_rule(grammar);
    fsg_model_t* fsg = rule ? jsgf_build_fsg(grammar, rule, ps_get_logmath(decoder),
                                             static_cast<float32>(cmd_ln_float_r(config, "-lw")))
                            : nullptr;
    const bool set = fsg && ps_set_fsg(decoder, "words", fsg) >= 0;
    if (fsg) fsg_model_free(fsg);
    jsgf_grammar_free(grammar);
    return set;
}

void Give(const std::vector<PathWord>& words, std::vector<RecognisedWord>& out) {
    for (const PathWord& word : words)
        out.push_back({word.word, word.endFrame * FRAME_SAMPLES});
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
    // digits said. Wider beams keep the pitch-shifted voices' words on the path. The model hears
    // low voices better with their spectrum stretched up a little: a warp of 0.9 (0.8 suits the
    // lowest voices more, but loses a high voice's words). Twice the usual sound before the start
    // of speech keeps a soft "one"'s start.
    config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(),
                          "-wip", "1e-3", "-beam", "1e-80", "-wbeam", "1e-60", "-pbeam", "1e-80",
                          "-warp_type", "inverse_linear", "-warp_params", "0.9", "-vad_prespeech",
                          "40", "-logfn", "/dev/null", nullptr);
    if (!config_) {
        error_ = "the speech model in " + modelFolder + " cannot be read";
        return;
    }
    decoder_ = ps_init(config_);
    if (!decoder_) {
        error_ = "the speech model in " + modelFolder + " cannot be loaded";
        return;
    }
    bool noisesAdded = true;
    for (const auto& [noise, phone] : NOISE_WORDS)
        noisesAdded = noisesAdded && ps_add_word(decoder_, noise, phone, FALSE) >= 0;
    if (!noisesAdded || !SetGrammar(decoder_, config_, Grammar(words)) ||
        ps_set_search(decoder_, "words") < 0 || ps_start_utt(decoder_) < 0) {
        error_ = "the words to listen for are not in the speech model's dictionary";
        ps_free(decoder_);
        decoder_ = nullptr;
    }
}

WordRecogniser::~WordRecogniser() {
    // A decoder is always inside an utterance, and frees what that holds only when it ends.
    if (decoder_) {
        ps_end_utt(decoder_);
        ps_free(decoder_);
    }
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
        Give(settled_.Update(BestPath(), fed_ / FRAME_SAMPLES), out);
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
    Give(settled_.Finish(BestPath()), out);
    settled_ = {};
    ps_start_utt(decoder_);
    inUtterance_ = false;
}

std::vector<PathWord> WordRecogniser::BestPath() const {
    // The decoder numbers its frames from the start of the stream, silence included.
    std::vector<PathWord> path;
    for (ps_seg_t* seg = ps_seg_iter(decoder_); seg; seg = ps_seg_next(seg)) {
        const char* word = ps_seg_word(seg);
        if (IsFiller(word)) continue;
        int start = 0;
        int end = 0;
        ps_seg_frames(seg, &start, &end);
        path.push_back({BaseWord(word), end});
    }
    return path;
}

std::vector<PathWord> SettledWords::Update(const std::vector<PathWord>& path, int64_t frame) {
    // The path's words after those given, each seen since the frame it first stood in its place.
    const size_t pending = path.size() > given_ ? path.size() - given_ : 0;
    for (size_t index = 0; index < pending; ++index) {
        const std::string& word = path[given_ + index].word;
        if (index < seen_.size() && seen_[index].word != word) seen_.resize(index);
        if (index == seen_.size()) seen_.push_back({word, frame});
    }
    seen_.resize(pending);
    std::vector<PathWord> settled;
    while (given_ < path.size() && frame - path[given_].endFrame >= HOLD_FRAMES &&
           frame - seen_.front().sinceFrame >= STEADY_FRAMES) {
        settled.push_back(path[given_++]);
        seen_.erase(seen_.begin());
    }
    return settled;
}

std::vector<PathWord> SettledWords::Finish(const std::vector<PathWord>& path) {
    std::vector<PathWord> rest;
    for (size_t place = given_; place < path.size(); ++place)
        rest.push_back(path[place]);
    given_ = std::max(given_, path.size());
    seen_.clear();
    return rest;
}

} // namespace platform
