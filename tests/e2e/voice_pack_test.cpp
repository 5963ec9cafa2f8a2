// A voice pack in another language, made by tools/make_voice.sh and read back through the
// game's own digit speaker and sound loader. Needs espeak-ng, festival, sox, ffmpeg and oggenc,
// which the test command installs; skipped where they are missing.
#include "cadexa/numbersounds.h"
#include "cadexa/temp_folder.h"
#include "child_process.h"
#include "platform/audio/testing/recording_audio_output.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Paths reach the shell between single quotes, so blanks in them do not split an argument.
const std::string TOOLS = CADEXA_TOOLS_DIR;
// The position is the key number given to PlayDigit: 0 to 9 are the digits and 10 is the point.
// The expected counts below come from this list's size.
const std::vector<std::string> KEY_FILES = {"0.ogg", "1.ogg", "2.ogg", "3.ogg", "4.ogg",    "5.ogg",
                                            "6.ogg", "7.ogg", "8.ogg", "9.ogg", "point.ogg"};
// One word for each entry of KEY_FILES. The inner single quotes are for bash, so that all eleven
// words arrive as one argument.
const std::string GERMAN =
    "--voice de --words 'null eins zwei drei vier fünf sechs sieben acht neun Komma'";

// How a run ended and what it complained of; a refusal is judged by both.
struct ScriptRun {
    int status;
    std::string stderrText;
};

// make_voice.sh with the given options, writing to `out`.
ScriptRun MakeVoice(const std::string& options, const std::filesystem::path& out) {
    // The log has a folder apart from `out`, so it neither counts among the pack's files nor
    // creates the folder that a refused call must leave absent.
    testing_support::TempFolder logs;
    ScriptRun run{};
    // `options` goes in unquoted on purpose: the shell splits it into arguments.
    RunCommand("bash '" + TOOLS + "/make_voice.sh' " + options + " --out '" + out.string() +
                   "' 2>'" + logs.PathOf("stderr") + "'",
               &run.status);
    run.stderrText = logs.Read("stderr");
    return run;
}

// The parameterized suite below derives from this fixture too, so both share the check for the
// tools.
class VoicePack : public testing::Test {
  protected:
    void SetUp() override {
        int status = -1;
        RunCommand("command -v espeak-ng text2wave sox ffmpeg oggenc >/dev/null", &status);
        // A skip raised in SetUp keeps gtest from running the test's body.
        if (status != 0)
            GTEST_SKIP() << "espeak-ng, festival, sox, ffmpeg or oggenc is not installed";
    }
};

TEST_F(VoicePack, GermanPackLoadsThroughTheDigitSpeakerElevenDistinctAudibleWords) {
    testing_support::TempFolder folder;
    const ScriptRun run = MakeVoice(GERMAN, folder.Path());
    ASSERT_EQ(run.status, 0) << run.stderrText;

    platform::RecordingAudioOutput output;
    // From here on played sounds land in the recorder, in the order of the calls.
    platform::SetAudioOutput(&output);
    auto channel = platform::AllocChannel();
    cadexa::TDigitSpeaker speaker;
    speaker.LoadSounds(folder.Path().string(), "ogg");
    for (int32_t key = 0; key <= 10; ++key)
        speaker.PlayDigit(key, *channel);
    // The recorder is a local object, so it is taken out before the first assertion that could
    // leave the test with it still installed.
    platform::SetAudioOutput(nullptr);

    // This has to end the test on a mismatch, because the loop below uses the key as an index into
    // `played`.
    ASSERT_EQ(output.played.size(), KEY_FILES.size()) << "a file the loader did not accept";
    // Whole sample vectors are the set's elements, so two keys with identical sound collapse into
    // one and the count falls below eleven.
    std::set<std::vector<int16_t>> distinct;
    for (size_t key = 0; key < KEY_FILES.size(); ++key) {
        const platform::Sound& sound = *output.played[key].sound;
        EXPECT_EQ(std::filesystem::path(sound.Name()).filename(), KEY_FILES[key]);
        int peak = 0;
        // Widened to int, a sample of -32768 has the magnitude 32768, which 16 bits could not
        // hold.
        for (int16_t sample : sound.Samples())
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        // 8000 is about a quarter of the 16-bit full scale.
        EXPECT_GT(peak, 8000) << KEY_FILES[key] << " is silent or nearly so";
        // A frame covers both channels, so frames and not samples are divided by the rate.
        const double seconds = static_cast<double>(sound.Frames()) / platform::AUDIO_RATE;
        EXPECT_GT(seconds, 0.08) << KEY_FILES[key];
        EXPECT_LT(seconds, 0.25) << KEY_FILES[key] << " was not sped up to fit the preview";
        distinct.insert(sound.Samples());
    }
    EXPECT_EQ(distinct.size(), KEY_FILES.size()) << "two keys speak the same sound";

    // At 44100 Hz, evenly loud, peaks at or below -1 dBFS: the same bar as the shipped pack.
    int status = -1;
    const std::string report = RunCommand("bash '" + TOOLS + "/check_voice.sh' --levels-only '" +
                                              folder.Path().string() + "' 2>&1",
                                          &status);
    EXPECT_EQ(status, 0) << report;
}

TEST_F(VoicePack, ARerunLeavesItsOwnFilesAloneAndKeepsAFileItReplaces) {
    testing_support::TempFolder folder;
    const std::string ownRecording = "a recording of the player's own";
    // The name is one the pack needs too, so the first run has to replace this file and keep its
    // content as 3.ogg.bak.
    folder.Write("3.ogg", ownRecording);

    ASSERT_EQ(MakeVoice(GERMAN, folder.Path()).status, 0);
    EXPECT_EQ(folder.Read("3.ogg.bak"), ownRecording);
    // Contents and times after the first run, both in the order of KEY_FILES, for comparison after
    // the second.
    std::vector<std::string> first;
    std::vector<std::filesystem::file_time_type> firstTimes;
    for (const std::string& name : KEY_FILES) {
        first.push_back(folder.Read(name));
        firstTimes.push_back(std::filesystem::last_write_time(folder.Path() / name));
    }

    ASSERT_EQ(MakeVoice(GERMAN, folder.Path()).status, 0);
    for (size_t key = 0; key < KEY_FILES.size(); ++key) {
        EXPECT_EQ(folder.Read(KEY_FILES[key]), first[key]) << KEY_FILES[key] << " changed";
        // A newer time would let the build copy the file over the build folder's own.
        EXPECT_EQ(std::filesystem::last_write_time(folder.Path() / KEY_FILES[key]), firstTimes[key])
            << KEY_FILES[key] << " was written again";
    }
    // A second backup would put the generated 3.ogg over the only copy of the player's recording.
    EXPECT_EQ(folder.Read("3.ogg.bak"), ownRecording) << "an unchanged file was backed up";
    // Eleven sounds and the one backup make 12 entries; a leftover work file or another .bak would
    // raise the count.
    EXPECT_EQ(folder.EntryCount(), KEY_FILES.size() + 1);
}

struct BadCall {
    const char* name;
    std::string options;
    const char* cause; // expected in the one line on standard error
};

// gtest finds this by argument-dependent lookup and shows the options when a case fails, in place
// of the struct's raw bytes.
void PrintTo(const BadCall& call, std::ostream* out) {
    *out << call.options;
}

class VoicePackRefuses : public VoicePack, public testing::WithParamInterface<BadCall> {};

TEST_P(VoicePackRefuses, WithOneLineAndWritesNothing) {
    testing_support::TempFolder folder;
    // The output folder does not exist yet, so its absence afterwards shows that the script did
    // not even create it.
    const ScriptRun run = MakeVoice(GetParam().options, folder.Path() / "pack");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.stderrText.find(GetParam().cause), std::string::npos) << run.stderrText;
    // Exactly one newline: the message must end its line, and no tool may add output of its own.
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pack"));
}

// "a" to "k" are eleven words, so that call gets past the word count and fails at the voice, on
// its first word. The festival case gives no words, so the complaint names a default one. The
// names become part of the test names, where gtest wants letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, VoicePackRefuses,
    testing::Values(BadCall{"TooFewWords", "--voice de --words 'null eins zwei'", "got 3"},
                    BadCall{"UnknownVoice",
                            "--voice qq --words '" + std::string("a b c d e f g h i j k") + "'",
                            "voice 'qq' could not say 'a'"},
                    // festival says so on its output and still exits with 0.
                    BadCall{"UnknownFestivalVoice", "--voice festival:nope",
                            "voice 'festival:nope' could not say 'zero'"},
                    BadCall{"LongestNotANumber", "--longest fast", "--longest must be"},
                    BadCall{"UnknownOption", "--loud 1", "unknown option '--loud'"}),
    [](const testing::TestParamInfo<BadCall>& test) { return std::string(test.param.name); });

} // namespace
} // namespace e2e
