/*
 * Tests word recognition at two levels. SettledWords is fed made-up paths, through Update for each
 * step and Finish once at the end, and must give each word once. WordRecogniser is fed generated
 * sound in small blocks, and must hear the recited words and nothing in noise. The sound tests run
 * outside programs and skip themselves when these are not found.
 */
#include "platform/listen/pocketsphinx/word_recogniser.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using platform::PathWord;
using platform::SettledWords;

// "three@48 point@60": the path's words, each with the frame its sound ends at.
std::vector<PathWord> Path(const std::string& text) {
    std::vector<PathWord> path;
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        // Each item needs its '@': without one, the number would be read from the word itself and
        // std::stoll would throw.
        const size_t at = item.find('@');
        path.push_back({item.substr(0, at), std::stoll(item.substr(at + 1))});
    }
    return path;
}

struct Step {
    // How many frames are decoded when this path is the best one; it can lie well past the end of
    // the last word.
    int64_t frame;
    std::string path;
};

struct SettleCase {
    std::string name;
    std::vector<Step> steps;
    // Handed to Finish, and free to differ from the path of the last step.
    std::string finalPath;
    // Each word given, with the frame of the update that gave it, or "end" for the utterance's.
    std::vector<std::string> given;
};

// The last word on a path that is still being said ends at the frame decoded.
const std::vector<SettleCase> SETTLE_CASES = {
    {"aWordIsGivenOnceEndedAndSteady",
     {{40, "three@40"},
      {50, "three@48"},
      {60, "three@48 point@60"},
      {64, "three@48 point@64"},
      {65, "three@48 point@65"},
      {70, "three@48 point@70"}},
     "three@48 point@80",
     {"three@65", "point@end"}},
    {"framesDecodedInOneGoWaitForTheWordToStand",
     {{60, "oh@20"}, {70, "one@22 point@70"}, {94, "one@22 point@94"}, {95, "one@22 point@95"}},
     "one@22 point@110",
     {"one@95", "point@end"}},
    {"aPathOverturnedBeforeItSettlesGivesNothingOfIt",
     {{100, "point@90"},
      {110, "point@90 four@110"},
      {115, "one@92 point@115"},
      {130, "one@92 point@118 four@130"},
      {139, "one@92 point@118 four@139"},
      {140, "one@92 point@118 four@140"}},
     "one@92 point@118 four@150",
     {"one@140", "point@140", "four@end"}},
    {"theWordStillSaidIsGivenOnlyAtTheEnd",
     {{10, "six@10"}, {40, "six@40"}, {80, "six@80"}},
     "six@85",
     {"six@end"}},
    {"aWordGivenIsNotGivenAgainWhenTheFinalPathChangesIt",
     {{30, "two@30"}, {40, "two@20 nine@40"}, {55, "two@20 nine@55"}},
     "three@20 nine@60",
     {"two@55", "nine@end"}},
};

class SettledWordsCases : public testing::TestWithParam<SettleCase> {};

// In these cases a word is given once it has stood at its place in the path for 25 frames and
// another word follows it. In the first case "three" shows at frame 40, is still held back at 64
// and is given at 65; its end moving from 40 to 48 does not restart the wait. "six" never has a
// follower, so it comes only from Finish. In the last case "two" is already given when the final
// path puts "three" in its place, so Finish gives only "nine".
TEST_P(SettledWordsCases, givesEachWordOnceWhenSettled) {
    const SettleCase& c = GetParam();
    SettledWords settled;
    std::vector<std::string> given;
    for (const Step& step : c.steps)
        for (const PathWord& word : settled.Update(Path(step.path), step.frame))
            given.push_back(word.word + "@" + std::to_string(step.frame));
    for (const PathWord& word : settled.Finish(Path(c.finalPath)))
        given.push_back(word.word + "@end");
    EXPECT_EQ(given, c.given);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(SettledWords, SettledWordsCases, testing::ValuesIn(SETTLE_CASES),
                         [](const auto& param) { return param.param.name; });

// The recogniser on real sound: festival speaks, sox makes noise, as the benchmark does.
class WordRecogniserSound : public testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v text2wave sox >/dev/null") != 0)
            GTEST_SKIP() << "festival or sox is not installed";
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("word_recogniser_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped the test; folder_ is still empty then and
        // there is nothing to remove.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // Runs a shell command that writes OUT (16 kHz mono signed 16-bit raw) and reads it back.
    std::vector<int16_t> Sound(const std::string& command) {
        const std::filesystem::path raw = folder_ / "sound.raw";
        std::string line = command;
        // Replaces each OUT in the command, quoted so that the shell takes the path as one word.
        for (size_t at; (at = line.find("OUT")) != std::string::npos;)
            line.replace(at, 3, "'" + raw.string() + "'");
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // Two bytes make a sample. The division drops an odd last byte, and the copy below is
        // sized by the samples so that it cannot write past them.
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // The words heard, fed in the microphone's 32 ms blocks.
    static std::vector<std::string> Heard(const std::vector<int16_t>& sound) {
        constexpr std::array<std::string_view, 12> words = {"zero",  "oh",    "one",  "two",
                                                            "three", "four",  "five", "six",
                                                            "seven", "eight", "nine", "point"};
        platform::WordRecogniser recogniser(words,
                                            platform::WordRecogniser::InstalledModelFolder());
        EXPECT_TRUE(recogniser.Ok()) << recogniser.Error();
        std::vector<std::string> heard;
        // 512 samples at 16 kHz last 32 ms. The last block may be shorter: 1000 samples go in as
        // 512 and 488.
        for (size_t at = 0; at < sound.size(); at += 512) {
            const size_t n = std::min<size_t>(512, sound.size() - at);
            for (const auto& word : recogniser.Feed({sound.data() + at, n}))
                heard.push_back(word.word);
        }
        // The last word has no follower to settle it, so it is lost unless Finish is asked too.
        for (const auto& word : recogniser.Finish())
            heard.push_back(word.word);
        return heard;
    }

    std::filesystem::path folder_;
};

TEST_F(WordRecogniserSound, aRecitedStringIsHeardWordByWord) {
    // Festival writes a WAV file, which sox converts to the raw format with half a second of
    // silence before the speech and one second after it.
    const std::vector<int16_t> sound =
        Sound("echo 'three point one four one five' | text2wave -eval '(voice_kal_diphone)' -o '" +
              (folder_ / "speech.wav").string() + "' && sox '" + (folder_ / "speech.wav").string() +
              "' -r 16000 -c 1 -b 16 -e signed-integer -t raw OUT pad 0.5 1");
    EXPECT_EQ(Heard(sound),
              (std::vector<std::string>{"three", "point", "one", "four", "one", "five"}));
}

TEST_F(WordRecogniserSound, roomNoiseAndSilenceGiveNoWord) {
    for (const std::string noise : {"pinknoise gain -25", "whitenoise gain -30",
                                    "brownnoise gain -20", "whitenoise gain -70"}) {
        // With -n sox reads no input and generates the sound itself: 20 seconds, or 320000
        // samples, for each kind of noise.
        const std::vector<int16_t> sound =
            Sound("sox -n -r 16000 -c 1 -b 16 -e signed-integer -t raw OUT synth 20 " + noise);
        EXPECT_EQ(Heard(sound), std::vector<std::string>{}) << noise;
    }
}

} // namespace
