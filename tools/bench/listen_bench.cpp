// The listening benchmark: how many spoken digits the recogniser gets right and how soon after
// a word's end it gives the word out, on the files listen_speech.sh speaks. Each file is fed as
// the microphone would bring it, in 32 ms blocks; a word is given out when the block holding it
// has arrived and been decoded, so its latency is that block's end, plus the time the decoding
// took, minus the word's end. Files without words (silence, noise) must give none.
//   listen_bench DIR [--show]
#include "platform/listen/pocketsphinx/word_recogniser.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 12> WORDS = {
    "zero", "oh", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "point"};
constexpr size_t BLOCK = 512;

struct Expected {
    std::string word;
    double end;
};

struct Given {
    std::string word;
    double at; // seconds of sound, plus decoding time
};

std::vector<int16_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<Given> Decode(platform::WordRecogniser& recogniser, const std::vector<int16_t>& sound,
                          double& decodeSeconds) {
    std::vector<Given> given;
    using Clock = std::chrono::steady_clock;
    for (size_t at = 0; at < sound.size(); at += BLOCK) {
        const size_t n = std::min(BLOCK, sound.size() - at);
        const auto start = Clock::now();
        const auto words = recogniser.Feed({sound.data() + at, n});
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        decodeSeconds += took;
        for (const auto& word : words)
            given.push_back(
                {word.word, static_cast<double>(at + n) / platform::LISTEN_RATE + took});
    }
    for (const auto& word : recogniser.Finish())
        given.push_back({word.word, static_cast<double>(sound.size()) / platform::LISTEN_RATE});
    return given;
}

// "oh" and "zero" press the same key.
std::string Key(const std::string& word) {
    return word == "oh" ? "zero" : word;
}

// The fewest substitutions, deletions and insertions that turn `expected` into `given`; the
// latencies of the words matched.
struct Alignment {
    size_t errors = 0;
    std::vector<double> latencies;
};

Alignment Align(const std::vector<Expected>& expected, const std::vector<Given>& given) {
    const size_t n = expected.size();
    const size_t m = given.size();
    std::vector<std::vector<size_t>> cost(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        cost[i][0] = i;
    for (size_t j = 0; j <= m; ++j)
        cost[0][j] = j;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            cost[i][j] =
                std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1,
                          cost[i - 1][j - 1] +
                              (Key(expected[i - 1].word) == Key(given[j - 1].word) ? 0 : 1)});
    Alignment alignment{cost[n][m], {}};
    for (size_t i = n, j = m; i > 0 && j > 0;) {
        const bool same = Key(expected[i - 1].word) == Key(given[j - 1].word);
        if (cost[i][j] == cost[i - 1][j - 1] + (same ? 0 : 1)) {
            if (same) alignment.latencies.push_back(given[j - 1].at - expected[i - 1].end);
            --i;
            --j;
        } else if (cost[i][j] == cost[i - 1][j] + 1) {
            --i;
        } else {
            --j;
        }
    }
    return alignment;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "kal_diphone-noise-3.raw ..." is of the session "kal_diphone-noise"; a quiet file is a session
// of its own.
std::string SessionOf(const std::string& line) {
    const std::string file = line.substr(0, line.find(' '));
    return file.substr(0, file.rfind('-'));
}

std::string Joined(const auto& words) {
    std::string text;
    for (const auto& w : words)
        text += (text.empty() ? "" : " ") + w.word;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: listen_bench DIR [--show]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool show = argc > 2 && std::string_view(argv[2]) == "--show";
    std::ifstream manifest(dir + "/manifest.txt");
    if (!manifest) {
        std::fprintf(stderr, "listen_bench: no %s/manifest.txt (make it with listen_speech.sh)\n",
                     dir.c_str());
        return 2;
    }
    struct Tally {
        size_t words = 0;
        size_t errors = 0;
        std::vector<double> latencies;
    };
    std::map<std::string, Tally> byChange;
    Tally all;
    Tally tuned;
    Tally heldOut;
    size_t quietWords = 0;
    double sound = 0;
    double decoding = 0;
    std::unique_ptr<platform::WordRecogniser> recogniser;
    std::string lastSession;
    // A session's files one after the other; the manifest lists them string by string.
    std::vector<std::string> lines;
    for (std::string line; std::getline(manifest, line);)
        lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return SessionOf(a) < SessionOf(b);
    });
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string file;
        fields >> file;
        std::vector<Expected> expected;
        for (std::string item; fields >> item;) {
            const size_t colon = item.find(':');
            expected.push_back({item.substr(0, colon), std::stod(item.substr(colon + 1))});
        }
        const std::vector<int16_t> samples = ReadRaw(dir + "/" + file);
        sound += static_cast<double>(samples.size()) / platform::LISTEN_RATE;
        // One player's session is one voice, changed one way: its strings are heard one after
        // the other by one recogniser, as the game hears a player.
        const std::string session = SessionOf(file);
        if (!recogniser || session != lastSession) {
            recogniser = std::make_unique<platform::WordRecogniser>(
                WORDS, platform::WordRecogniser::InstalledModelFolder());
            lastSession = session;
        }
        if (!recogniser->Ok()) {
            std::fprintf(stderr, "listen_bench: %s\n", recogniser->Error().c_str());
            return 1;
        }
        const std::vector<Given> given = Decode(*recogniser, samples, decoding);
        if (expected.empty()) {
            quietWords += given.size();
            std::printf("%-32s words given: %zu%s%s\n", file.c_str(), given.size(),
                        given.empty() ? "" : "  ", Joined(given).c_str());
            continue;
        }
        const Alignment alignment = Align(expected, given);
        // "kal_diphone-pitch+3-1.raw": the change is the middle part.
        const std::string change =
            file.substr(file.find('-') + 1, file.rfind('-') - file.find('-') - 1);
        // Decoder settings are tuned on the odd-numbered strings; the even ones are held out.
        const int number = std::stoi(file.substr(file.rfind('-') + 1));
        Tally& half = number % 2 ? tuned : heldOut;
        for (Tally* tally :
             {&byChange[change], &byChange[file.substr(0, file.find('-'))], &half, &all}) {
            tally->words += expected.size();
            tally->errors += alignment.errors;
            tally->latencies.insert(tally->latencies.end(), alignment.latencies.begin(),
                                    alignment.latencies.end());
        }
        if (show && alignment.errors > 0)
            std::printf("%s\n  said:  %s\n  heard: %s\n", file.c_str(), Joined(expected).c_str(),
                        Joined(given).c_str());
    }
    std::printf("\n%-14s %6s %7s %9s %12s %12s\n", "", "words", "errors", "right", "median ms",
                "90th pct ms");
    auto print = [](const std::string& name, const Tally& tally) {
        std::vector<double> sorted = tally.latencies;
        std::sort(sorted.begin(), sorted.end());
        const double p90 = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
        std::printf(
            "%-14s %6zu %7zu %8.2f%% %12.0f %12.0f\n", name.c_str(), tally.words, tally.errors,
            tally.words
                ? 100.0 * static_cast<double>(tally.words - std::min(tally.errors, tally.words)) /
                      static_cast<double>(tally.words)
                : 0.0,
            Median(tally.latencies) * 1000, p90 * 1000);
    };
    for (const auto& [name, tally] : byChange)
        print(name, tally);
    print("odd strings", tuned);
    print("even strings", heldOut);
    print("all", all);
    std::printf("\nwords given over silence and noise: %zu\n", quietWords);
    std::printf("decoding: %.1f s for %.1f s of sound (%.2f of real time)\n", decoding, sound,
                decoding / sound);
    return 0;
}
