// The built game, run as a separate process on a display of the test's own, looked at through
// screenshots and played through the keyboard. The layout checked is the default one: a window
// of 500 x 400 with the keypad at X 5, 300 pixels wide, keys 100 x 100, sliders at x 362 and
// 422 from y 166, 160 pixels long; or a window a whole multiple of that size, where the keypad
// and the sliders' lengths grow and the keypad's offset stays; or the default window on a
// display of twice the pixel density, every length doubled.
#include "game_session.h"
#include "platform/image/image.h"
#include "private_display.h"
#include "support/first_run_settings.h"
#include "wayland_compositor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Generous: the machine may be busy with other tests.
constexpr auto START_TIMEOUT = 60s;
constexpr auto PLAY_TIMEOUT = 30s;

const std::string& FIRST_RUN_SETTINGS = testing_support::FirstRunSettings();

std::string Settings(const std::string& game, const std::string& settings) {
    return "[Game]\n" + game + "[Settings]\n" + settings;
}

// Twenty threes at a quick pace keep key 3 red for more than three seconds on every preview,
// so screenshots taken whenever a loaded machine gets to them are sure to catch the flash.
const std::string TWENTY_THREES =
    Settings("String=33333333333333333333\nStart=20\n", "Preview Time=20\n");

bool IsRed(Rgb p) {
    return p.r > 180 && p.g < 90 && p.b < 90;
}
bool IsWhite(Rgb p) {
    return p.r > 245 && p.g > 245 && p.b > 245;
}
bool IsGrey(Rgb p) {
    return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12 && p.r > 110 && p.r < 240;
}
bool IsDark(Rgb p) {
    return p.r < 90 && p.g < 90 && p.b < 90;
}

struct Point {
    int x, y;
};

// How many times 500 x 400 the screenshot is.
int ScaleOf(const XwdImage& shot) {
    return std::max(shot.Width() / 500, 1);
}

// A point of key k's plain block, below the label and the highlight, on a picture `scale`
// times 500 x 400.
Point KeyPoint(int key, int scale = 1) {
    const int offset = 5;
    if (key == 0) return {offset + 10 * scale, 390 * scale};
    if (key == 10) return {offset + 210 * scale, 390 * scale};
    const int column = (key - 1) % 3;
    const int row = 2 - (key - 1) / 3;
    return {offset + (100 * column + 10) * scale, (100 * row + 90) * scale};
}

// The same point of key k on a phone's keypad at 500 x 400: 1 2 3 on top, 7 8 9 third.
Point PhoneKeyPoint(int key) {
    if (key == 0 || key == 10) return KeyPoint(key);
    return {5 + 100 * ((key - 1) % 3) + 10, 100 * ((key - 1) / 3) + 90};
}

Rgb KeyColour(const XwdImage& shot, int key) {
    const Point p = KeyPoint(key, ScaleOf(shot));
    return shot.At(p.x, p.y);
}

// The pixels of a rectangle given at 500 x 400, to see whether a counter line changed.
std::vector<int> Region(const XwdImage& shot, int left, int top, int right, int bottom) {
    const int scale = ScaleOf(shot);
    std::vector<int> pixels;
    for (int y = top * scale; y < bottom * scale; ++y)
        for (int x = left * scale; x < right * scale; ++x) {
            const Rgb p = shot.At(x, y);
            pixels.push_back(p.r << 16 | p.g << 8 | p.b);
        }
    return pixels;
}

// Across the seam between keys 7 and 8, on a row of the keys' plain lower part: the white
// columns, when every other pixel there has the key's own colour (an edge drawn at the
// picture's own pixels); empty when anything else shows, as a stretched picture's soft edges.
std::vector<int> SharpSeamBetweenSevenAndEight(const XwdImage& shot) {
    const int scale = ScaleOf(shot);
    const int y = 80 * scale;
    const Rgb key = shot.At(5 + 50 * scale, y);
    std::vector<int> white;
    for (int x = 5 + 95 * scale; x < 5 + 105 * scale; ++x) {
        const Rgb p = shot.At(x, y);
        if (p.r == 255 && p.g == 255 && p.b == 255)
            white.push_back(x);
        else if (p.r != key.r || p.g != key.g || p.b != key.b)
            return {};
    }
    return white;
}

std::vector<int> LevelLine(const XwdImage& shot) {
    return Region(shot, 310, 10, 500, 60);
}
std::vector<int> FailsLine(const XwdImage& shot) {
    return Region(shot, 310, 64, 500, 112);
}

struct Comparison {
    int compared = 0;             // pixels compared
    int differing = 0;            // of those, ones that differ by more than the tolerance
    std::string firstDifferences; // where, to explain a failure
};

// A picture of twice the density (1000 x 800) against the 500 x 400 reference scaled by two with
// nearest neighbour. Left out: each 2 x 2 block of a reference pixel on an edge (a neighbour of
// another colour), where the denser picture draws the edge where it truly lies, half a unit
// from where 500 x 400 rounds it; the text, rendered afresh at twice the size (the keys' labels,
// the counters, the credit line); the icons, rendered from their shapes; and the compositor's
// pointer. Elsewhere a
// channel may differ by 6: the shadows' ramp of 20 texels stretched to 40 pixels is sampled
// between its texels, half a step of 13 levels at half alpha.
Comparison CompareWithTwiceTheReference(const XwdImage& shot, const platform::Image& reference) {
    const int width = reference.Width();
    const int height = reference.Height();
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &reference.Pixels()[(static_cast<size_t>(y) * width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    auto textOrIcon = [](int x, int y) {
        const int column = (x - 5) / 100;
        const int row = y / 100;
        const bool keyLabel = x >= 5 && x < 305 && std::abs(x - 5 - 100 * column - 50) < 35 &&
                              std::abs(y - 100 * row - 50) < 40;
        const bool zeroLabel =
            x >= 5 && x < 205 && y >= 300 && std::abs(x - 105) < 35 && std::abs(y - 350) < 40;
        const bool counters = x >= 310 && y < 112;
        const bool icons = x >= 340 && x < 470 && y >= 100 && y < 160;
        const bool credit = x >= 320 && y >= 365;
        // The compositor draws its own pointer where the test rests it, at (340, 300).
        const bool pointer = x >= 336 && x < 372 && y >= 296 && y < 332;
        return keyLabel || zeroLabel || counters || icons || credit || pointer;
    };
    Comparison c;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb want = at(x, y);
            const bool edge = !same(at(x - 1, y), want) || !same(at(x + 1, y), want) ||
                              !same(at(x, y - 1), want) || !same(at(x, y + 1), want);
            if (edge || textOrIcon(x, y)) continue;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgb shown = shot.At(2 * x + dx, 2 * y + dy);
                    ++c.compared;
                    if (std::abs(shown.r - want.r) <= 6 && std::abs(shown.g - want.g) <= 6 &&
                        std::abs(shown.b - want.b) <= 6)
                        continue;
                    if (++c.differing <= 20)
                        c.firstDifferences +=
                            " (" + std::to_string(2 * x + dx) + ", " + std::to_string(2 * y + dy) +
                            ") " + std::to_string(shown.r) + " not " + std::to_string(want.r) + ";";
                }
        }
    return c;
}

class Game : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start"; }

    // Starts the game and waits for its first drawn frame.
    XwdImage StartAndWaitForTheFirstFrame() {
        EXPECT_TRUE(game.Launch(display.Name()));
        EXPECT_TRUE(game.FindWindow(START_TIMEOUT)) << game.Stderr();
        std::optional<XwdImage> first = game.WaitForFirstFrame(START_TIMEOUT);
        EXPECT_TRUE(first.has_value()) << game.Stderr();
        game.Focus();
        return first ? *first : XwdImage{};
    }

    // Waits until no key flashes and the counters have kept still for longer than any wait
    // of the first preview: the player's turn has begun.
    std::optional<XwdImage> WaitForThePlayersTurn() {
        std::optional<XwdImage> shot = game.Screenshot();
        auto stillSince = std::chrono::steady_clock::now();
        PollUntil(
            [&] {
                std::optional<XwdImage> next = game.Screenshot();
                if (!next) return false;
                const bool flashing = std::any_of(KEYS.begin(), KEYS.end(), [&](int key) {
                    return IsRed(KeyColour(*next, key));
                });
                if (flashing || !shot || LevelLine(*next) != LevelLine(*shot))
                    stillSince = std::chrono::steady_clock::now();
                shot = next;
                return std::chrono::steady_clock::now() - stillSince > 1500ms;
            },
            PLAY_TIMEOUT, 50ms);
        return shot;
    }

    // Types the keys (xdotool's names) at the player's turn; whether the level line then
    // changes, as it does when a level is completed and the longer preview begins.
    bool TypingCompletesALevel(const std::string& keys) {
        const std::optional<XwdImage> turn = WaitForThePlayersTurn();
        EXPECT_TRUE(turn.has_value());
        if (!turn) return false;
        game.Xdotool("key " + keys);
        return LevelLineChangedFrom(*turn).has_value();
    }

    // Polls until the level line is not the one `turn` shows: the screenshot that shows it then.
    std::optional<XwdImage> LevelLineChangedFrom(const XwdImage& turn) {
        std::optional<XwdImage> shot;
        const bool changed = PollUntil(
            [&] {
                shot = game.Screenshot();
                return shot && LevelLine(*shot) != LevelLine(turn);
            },
            PLAY_TIMEOUT, 50ms);
        return changed ? shot : std::nullopt;
    }

    // Clicks each point of the window in turn.
    void ClickAt(const std::vector<Point>& points) {
        std::string clicks;
        for (const Point& p : points)
            clicks += " mousemove --window " + game.WindowId() + " " + std::to_string(p.x) + " " +
                      std::to_string(p.y) + " click 1";
        game.Xdotool(clicks);
    }

    static constexpr std::array<int, 11> KEYS{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    PrivateDisplay display;
    GameSession game;
};

TEST_F(Game, theFirstRunWritesTheCompleteSettingsFileBeforeTheWindowOpens) {
    ASSERT_TRUE(game.Launch(display.Name()));
    ASSERT_TRUE(game.FindWindow(START_TIMEOUT)) << game.Stderr();

    const std::string written = game.ReadFile("settings.ini");
    EXPECT_EQ(written.size(), 121u);
    EXPECT_EQ(written, FIRST_RUN_SETTINGS);
    EXPECT_FALSE(std::filesystem::exists(game.Folder() / "records.ini")) << "kept only on request";
}

// The icon is set right after the window is made, so it is polled for like the window.
TEST_F(Game, theWindowShowsTheApplicationIcon) {
    ASSERT_TRUE(game.Launch(display.Name()));
    ASSERT_TRUE(game.FindWindow(START_TIMEOUT)) << game.Stderr();
    // Width, height, then one ARGB value per pixel, as 32-bit cardinals.
    std::vector<uint32_t> values;
    PollUntil(
        [&] {
            std::istringstream property(
                RunCommand("DISPLAY=" + display.Name() + " xprop -notype -id " + game.WindowId() +
                           " -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null"));
            values.clear();
            std::string word;
            while (property >> word)
                if (std::isdigit(static_cast<unsigned char>(word[0])))
                    values.push_back(static_cast<uint32_t>(std::stoul(word)));
            return values.size() > 2;
        },
        PLAY_TIMEOUT, 50ms);

    const auto icon = platform::LoadImage(std::string(CADEXA_ASSETS_DIR) + "/Icon/cadexa-64.png");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(values.size(), 2u + 64u * 64u);
    EXPECT_EQ(values[0], 64u);
    EXPECT_EQ(values[1], 64u);
    int differing = 0;
    for (size_t i = 0; i < 64u * 64u; ++i) {
        const uint8_t* p = &icon->Pixels()[i * 4];
        const uint32_t argb =
            uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        differing += values[2 + i] != argb;
    }
    EXPECT_EQ(differing, 0);
}

// That the very first frame shows the key red is checked in-process, with a clock that stands
// still: tests/window/first_frame_test.cpp.
TEST_F(Game, theFirstFramesShowTheKeypadSlidersAndShadowsWithTheFirstPreviewedKeyRed) {
    game.WriteSettings(TWENTY_THREES);
    std::optional<XwdImage> shot = StartAndWaitForTheFirstFrame();
    PollUntil(
        [&] {
            shot = game.Screenshot();
            return shot && IsRed(KeyColour(*shot, 3));
        },
        PLAY_TIMEOUT, 20ms);
    ASSERT_TRUE(shot.has_value());
    const XwdImage& first = *shot;
    ASSERT_EQ(first.Width(), 500);
    ASSERT_EQ(first.Height(), 400);

    EXPECT_PRED1(IsRed, KeyColour(first, 3));
    for (int key : KEYS) {
        if (key == 3) continue;
        EXPECT_PRED1(IsGrey, KeyColour(first, key)) << "key " << key;
    }
    // The seams between neighbouring keys stay white.
    EXPECT_TRUE(IsWhite(first.At(105, 50)));
    EXPECT_TRUE(IsWhite(first.At(150, 100)));
    // The shadows: darkest at the keypad's edges, gone 20 pixels away.
    const Rgb rightEdge = first.At(306, 200);
    const Rgb rightFading = first.At(318, 200);
    EXPECT_TRUE(IsGrey(rightEdge) && rightEdge.r < 180) << rightEdge.r;
    EXPECT_GT(rightFading.r, rightEdge.r);
    EXPECT_TRUE(IsWhite(first.At(330, 200)));
    const Rgb leftEdge = first.At(3, 200);
    EXPECT_TRUE(IsGrey(leftEdge) && leftEdge.r < 180) << leftEdge.r;
    // Both slider tracks, with white between them.
    EXPECT_TRUE(IsDark(first.At(372, 300)));
    EXPECT_TRUE(IsDark(first.At(432, 300)));
    EXPECT_TRUE(IsWhite(first.At(402, 300)));
    EXPECT_TRUE(IsWhite(first.At(372, 340)));
    // The counters are drawn in black.
    const std::vector<int> level = LevelLine(first);
    EXPECT_TRUE(std::any_of(level.begin(), level.end(), [](int p) { return p == 0; }));
}

// The window is mapped only with its first frame: from the moment it can be seen, every
// screenshot shows a drawn frame, never the undrawn window.
TEST_F(Game, theWindowAppearsWithItsFirstFrameAlreadyDrawn) {
    ASSERT_TRUE(game.Launch(display.Name()));
    ASSERT_TRUE(game.FindVisibleWindow(START_TIMEOUT)) << game.Stderr();
    const std::optional<XwdImage> first = game.Screenshot();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(GameSession::Drawn(*first));
}

// The level line changes only when a preview presses a position that no preview pressed
// before: after typing the target, that is the fourth key of the next, longer preview.
TEST_F(Game, typingTheTargetCompletesALevelAndALongerPreviewFollows) {
    StartAndWaitForTheFirstFrame();
    EXPECT_TRUE(TypingCompletesALevel("3 period 1"));
}

TEST_F(Game, aWrongKeyCountsAFailAndReplaysThePreview) {
    game.WriteSettings(TWENTY_THREES);
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    game.Xdotool("key 7");

    const bool failed = PollUntil(
        [&] {
            const std::optional<XwdImage> shot = game.Screenshot();
            return shot && FailsLine(*shot) != FailsLine(*turn);
        },
        PLAY_TIMEOUT, 50ms);
    EXPECT_TRUE(failed);
    // The replay flashes the key of the target again; the typed 7 is not it.
    const bool replayed = PollUntil(
        [&] {
            const std::optional<XwdImage> shot = game.Screenshot();
            return shot && IsRed(KeyColour(*shot, 3));
        },
        PLAY_TIMEOUT, 30ms);
    EXPECT_TRUE(replayed);
}

// Listening: speech fed through SDL's disk capture driver, spoken by festival at test time
// after `lead` seconds of silence, so that it arrives once the first preview is over.
class Listening : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        int status = 0;
        RunCommand("command -v text2wave sox >/dev/null", &status);
        if (status != 0) GTEST_SKIP() << "festival or sox is not installed";
        game.WriteSettings(FIRST_RUN_SETTINGS + "[Coach]\nListen=1\n");
    }

    void Speak(const std::string& words, int lead) {
        const std::filesystem::path wav = game.Folder() / "speech.wav";
        const std::filesystem::path raw = game.Folder() / "speech.raw";
        int status = 0;
        RunCommand("echo '" + words + "' | text2wave -eval '(voice_kal_diphone)' -o '" +
                       wav.string() + "' && sox '" + wav.string() +
                       "' -r 16000 -c 1 -b 16 -e signed-integer -t raw '" + raw.string() +
                       "' pad " + std::to_string(lead) + " 1",
                   &status);
        ASSERT_EQ(status, 0) << "festival's kal_diphone voice (festvox-kallpc16k) is needed";
        game.AddEnvironment("SDL_DISKAUDIOFILEIN", raw.string());
    }

    // The game's own lines on stderr, without those SDL's disk driver writes about itself.
    std::vector<std::string> GameLines() const {
        std::vector<std::string> lines;
        std::istringstream in(game.Stderr());
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("CRITICAL: ")) lines.push_back(line);
        return lines;
    }

    // Polls until the fails line is not the one `turn` shows.
    bool FailsLineChangedFrom(const XwdImage& turn) {
        return PollUntil(
            [&] {
                const std::optional<XwdImage> shot = game.Screenshot();
                return shot && FailsLine(*shot) != FailsLine(turn);
            },
            PLAY_TIMEOUT, 50ms);
    }
};

TEST_F(Listening, sayingTheTargetCompletesALevel) {
    Speak("three point one", 8);
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    const std::optional<XwdImage> shot = LevelLineChangedFrom(*turn);
    ASSERT_TRUE(shot.has_value()) << game.Stderr();
    EXPECT_EQ(FailsLine(*shot), FailsLine(*turn));
    EXPECT_EQ(GameLines(), std::vector<std::string>{});
}

TEST_F(Listening, aWrongSpokenDigitCountsAFail) {
    Speak("three point seven", 8);
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    EXPECT_TRUE(FailsLineChangedFrom(*turn)) << game.Stderr();
}

TEST_F(Listening, withoutAMicrophoneOneLineSaysSoAndKeysStillPlay) {
    game.AddEnvironment("SDL_DISKAUDIOFILEIN", (game.Folder() / "no-such-file.raw").string());
    StartAndWaitForTheFirstFrame();
    EXPECT_TRUE(TypingCompletesALevel("3 period 1"));
    const std::vector<std::string> lines = GameLines();
    ASSERT_EQ(lines.size(), 1u) << game.Stderr();
    EXPECT_TRUE(lines[0].starts_with("Cadexa cannot listen: ")) << lines[0];
}

// Whether the cell of key 3 (at 500 x 400) shows the miss's dark blue frame.
bool KeyThreeFramed(const XwdImage& shot) {
    const int scale = ScaleOf(shot);
    for (int y = 200 * scale; y < 300 * scale; ++y)
        for (int x = 5 + 200 * scale; x < 5 + 300 * scale; ++x) {
            const Rgb p = shot.At(x, y);
            if (p.r < 60 && p.g < 80 && p.b > 120) return true;
        }
    return false;
}

// The line under the two counters, where the coach names a miss.
std::vector<int> MissLine(const XwdImage& shot) {
    return Region(shot, 310, 112, 500, 160);
}

TEST_F(Game, withShowMissAWrongKeyFramesTheExpectedKeyAndTheMissIsNamed) {
    game.WriteSettings(TWENTY_THREES + "[Coach]\nShow Miss=1\n");
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    EXPECT_FALSE(KeyThreeFramed(*turn));
    game.Xdotool("key 7");

    const bool shown = PollUntil(
        [&] {
            const std::optional<XwdImage> shot = game.Screenshot();
            return shot && KeyThreeFramed(*shot) && MissLine(*shot) != MissLine(*turn);
        },
        PLAY_TIMEOUT, 30ms);
    EXPECT_TRUE(shown);
    EXPECT_EQ(game.Stderr().find("settings.ini"), std::string::npos) << "the key is accepted";
}

// Whether the band at the top left, where the picture of misses writes its title, holds dark
// text; the keys' labels reach into it too, so it tells the picture only once the keys are gone.
bool TitleWritten(const XwdImage& shot) {
    const int scale = ScaleOf(shot);
    for (int y = 10 * scale; y < 30 * scale; ++y)
        for (int x = 10 * scale; x < 200 * scale; ++x)
            if (IsDark(shot.At(x, y))) return true;
    return false;
}

// M covers the game with the picture of misses (without records, its line on how to keep
// them) and M again brings the game back; a wrong key typed in between is no answer.
TEST_F(Game, theMKeyOpensThePictureOfMissesAndClosesItAgain) {
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    ASSERT_TRUE(IsGrey(KeyColour(*turn, 5)));
    game.Xdotool("key m");

    std::optional<XwdImage> shot;
    const bool opened = PollUntil(
        [&] {
            shot = game.Screenshot();
            return shot && IsWhite(KeyColour(*shot, 5)) && IsWhite(KeyColour(*shot, 1));
        },
        PLAY_TIMEOUT, 30ms);
    ASSERT_TRUE(opened) << "the keypad is still drawn";
    EXPECT_TRUE(TitleWritten(*shot));

    game.Xdotool("key 7 m");
    const bool closed = PollUntil(
        [&] {
            shot = game.Screenshot();
            return shot && IsGrey(KeyColour(*shot, 5));
        },
        PLAY_TIMEOUT, 30ms);
    ASSERT_TRUE(closed);
    EXPECT_EQ(FailsLine(*shot), FailsLine(*turn)) << "the 7 typed under the picture counted";
    EXPECT_EQ(LevelLine(*shot), LevelLine(*turn));
}

// Records=1 over a records file the game cannot understand: the file is kept as a backup with
// one line, the panel shows the best level under the counters, and a completed level is in the
// new file at once, while the game runs.
TEST_F(Game, withRecordsALevelIsWrittenAtOnceAndTheBestIsShown) {
    game.WriteSettings(FIRST_RUN_SETTINGS + "[Coach]\nRecords=1\n");
    const std::string damaged = "[0123456789abcdef]\r\nBest=lots\r\n";
    std::ofstream(game.Folder() / "records.ini", std::ios::binary) << damaged;
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    const std::vector<int> bestBefore = MissLine(*turn);
    EXPECT_TRUE(std::any_of(bestBefore.begin(), bestBefore.end(), [](int rgb) {
        return (rgb & 0xff) < 90;
    })) << "a line is drawn under the counters";

    game.Xdotool("key 3 period 1");
    const bool written = PollUntil(
        [&] { return game.ReadFile("records.ini").find("Best=3\r\n") != std::string::npos; },
        PLAY_TIMEOUT, 50ms);
    EXPECT_TRUE(written) << game.ReadFile("records.ini");
    const bool shown = PollUntil(
        [&] {
            const std::optional<XwdImage> shot = game.Screenshot();
            return shot && MissLine(*shot) != bestBefore;
        },
        PLAY_TIMEOUT, 50ms);
    EXPECT_TRUE(shown) << "Best: 3 in place of Best: 0";
    EXPECT_TRUE(game.Process().Running());

    EXPECT_EQ(game.ReadFile("records.ini.bak"), damaged);
    // The disk audio driver says its own lines there too.
    const std::string said = game.Stderr();
    std::istringstream lines(said);
    int aboutRecords = 0;
    for (std::string line; std::getline(lines, line);)
        aboutRecords += line.find("records") != std::string::npos;
    EXPECT_EQ(aboutRecords, 1) << said;
    EXPECT_NE(said.find((game.Folder() / "records.ini").string()), std::string::npos) << said;
    EXPECT_NE(said.find("Best=lots"), std::string::npos) << said;
    EXPECT_EQ(game.ReadFile("settings.ini"), FIRST_RUN_SETTINGS + "[Coach]\r\nRecords=1\r\n\r\n")
        << "kept, never completed with the other coach keys";
}

TEST_F(Game, fromAnyCharacterThePreviewBeginsThere) {
    game.WriteSettings(Settings("String=11111111115555555555\nStart=10\n", "Preview Time=20\n") +
                       "[Coach]\nFrom=11\n");
    StartAndWaitForTheFirstFrame();
    bool firstStretchShown = false;
    const bool practised = PollUntil(
        [&] {
            const std::optional<XwdImage> shot = game.Screenshot();
            if (shot && IsRed(KeyColour(*shot, 1))) firstStretchShown = true;
            return shot && IsRed(KeyColour(*shot, 5));
        },
        PLAY_TIMEOUT, 30ms);
    EXPECT_TRUE(practised);
    EXPECT_FALSE(firstStretchShown) << "the characters before From are not previewed";
    EXPECT_EQ(game.Stderr().find("settings.ini"), std::string::npos) << "the key is accepted";
}

// The picture at the default size, made by the game as it was before its window could be
// resized: the player's turn after the first preview, the pointer on no gadget.
TEST_F(Game, theDefaultSizeDrawsEveryPixelAsBeforeTheWindowCouldBeResized) {
    const auto reference =
        platform::LoadImage(CADEXA_E2E_DATA_DIR "/default_screen_players_turn.png", 0);
    ASSERT_TRUE(reference);
    StartAndWaitForTheFirstFrame();
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    ASSERT_EQ(turn->Width(), reference->Width());
    ASSERT_EQ(turn->Height(), reference->Height());
    int differing = 0;
    for (int y = 0; y < reference->Height(); ++y)
        for (int x = 0; x < reference->Width(); ++x) {
            const uint8_t* p = &reference->Pixels()[(static_cast<size_t>(y) * 500 + x) * 4];
            const Rgb shown = turn->At(x, y);
            differing += shown.r != p[0] || shown.g != p[1] || shown.b != p[2];
        }
    EXPECT_EQ(differing, 0);
}

// Resized by a request to the X server, as a window manager makes it, the window is laid out
// for its new size: at 1000 x 800 the keys are twice as large, their seams as thin as before,
// and a click lands on the key drawn under the pointer.
TEST_F(Game, aResizedWindowIsLaidOutAgainAndAClickLandsOnTheKeyDrawnThere) {
    game.WriteSettings(TWENTY_THREES);
    StartAndWaitForTheFirstFrame();
    ASSERT_TRUE(WaitForThePlayersTurn().has_value());
    // At the screen's corner, so that all of it stays on the screen and in the screenshots.
    game.Xdotool("windowmove " + game.WindowId() + " 0 0");
    game.Xdotool("windowsize " + game.WindowId() + " 1000 800");
    std::optional<XwdImage> shot;
    const bool laidOut = PollUntil(
        [&] {
            shot = game.Screenshot();
            if (!shot || shot->Width() != 1000 || shot->Height() != 800) return false;
            return std::all_of(KEYS.begin(), KEYS.end(),
                               [&](int key) { return IsGrey(KeyColour(*shot, key)); });
        },
        PLAY_TIMEOUT, 50ms);
    ASSERT_TRUE(laidOut) << game.Stderr();
    // Each key's block is still inset by 1 pixel.
    EXPECT_EQ(SharpSeamBetweenSevenAndEight(*shot), (std::vector<int>{204, 205}));
    // Key 7 now fills (5, 0) to (205, 200): the old layout had key 8 at (150, 150).
    const std::vector<int> failsBefore = FailsLine(*shot);
    game.Xdotool("mousemove --window " + game.WindowId() + " 150 150 click 1");
    const bool failed = PollUntil(
        [&] {
            shot = game.Screenshot();
            return shot && shot->Width() == 1000 && FailsLine(*shot) != failsBefore;
        },
        PLAY_TIMEOUT, 50ms);
    EXPECT_TRUE(failed);
    // The replay flashes key 3 where it is drawn now.
    const bool flashed = PollUntil(
        [&] {
            shot = game.Screenshot();
            return shot && shot->Width() == 1000 && IsRed(KeyColour(*shot, 3));
        },
        PLAY_TIMEOUT, 20ms);
    EXPECT_TRUE(flashed);
}

// On a Wayland output of scale 2 the window of 500 x 400 units is 1000 x 800 pixels, and the
// game draws its 500 x 400 picture in all of them: the keypad at X 5 units, 10 pixels, the seams
// 4 pixels wide and sharp (a picture drawn at 500 x 400 and scaled up by the compositor would
// show them soft). A click in the window's units lands on the key drawn there: the target's keys
// clicked complete a level.
TEST_F(Game, onAWaylandOutputOfScaleTwoTheGameIsDrawnAtItsPixelsAndClicksLandOnTheKeys) {
    if (WaylandCompositor::Program().empty()) GTEST_SKIP() << "weston is not installed";
    WaylandCompositor compositor(display.Name());
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    game.AddEnvironment("SDL_VIDEODRIVER", "wayland");
    game.AddEnvironment("WAYLAND_DISPLAY", WaylandCompositor::SOCKET);
    game.AddEnvironment("XDG_RUNTIME_DIR", compositor.RuntimeFolder().string());
    ASSERT_TRUE(game.Launch(display.Name()));
    ASSERT_TRUE(game.FindWindow(START_TIMEOUT, "--class '^Weston Compositor$'"))
        << compositor.Log();
    ASSERT_TRUE(game.WaitForFirstFrame(START_TIMEOUT).has_value())
        << game.Stderr() << compositor.Log();
    // The pointer rests on the right panel, away from every gadget.
    game.Xdotool("mousemove --window " + game.WindowId() + " 680 600");
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    ASSERT_EQ(turn->Width(), WaylandCompositor::WIDTH * WaylandCompositor::SCALE);
    ASSERT_EQ(turn->Height(), WaylandCompositor::HEIGHT * WaylandCompositor::SCALE);
    EXPECT_EQ(SharpSeamBetweenSevenAndEight(*turn), (std::vector<int>{208, 209, 210, 211}))
        << game.Stderr();
    // The default picture, scaled by two with nearest neighbour, but for the edges that the
    // denser display draws where they truly lie and the text and icons it renders afresh.
    const auto reference =
        platform::LoadImage(CADEXA_E2E_DATA_DIR "/default_screen_players_turn.png", 0);
    ASSERT_TRUE(reference);
    const Comparison compared = CompareWithTwiceTheReference(*turn, *reference);
    EXPECT_EQ(compared.differing, 0) << compared.firstDifferences;
    // A good part of the picture is compared: the keys' blocks and seams, the white panel and
    // the sliders.
    EXPECT_GT(compared.compared, 1000 * 800 / 3);

    // 3, the point and 1, each clicked where it is drawn.
    std::vector<Point> points;
    for (int key : {3, 10, 1})
        points.push_back(KeyPoint(key, WaylandCompositor::SCALE));
    ClickAt(points);
    const std::optional<XwdImage> shot = LevelLineChangedFrom(*turn);
    ASSERT_TRUE(shot.has_value()) << game.Stderr();
    EXPECT_EQ(FailsLine(*shot), FailsLine(*turn));
}

struct LayoutCase {
    const char* layout; // as setxkbmap names it
    const char* keys;   // xdotool words typing "3", the point and "1" on that layout
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.layout;
}

class KeyboardLayout : public Game, public testing::WithParamInterface<LayoutCase> {};

// A key counts by the character it types: on a French keyboard the point is Shift and the key
// right of "n", and the digits are typed with Shift; on a German one "," is the decimal point.
TEST_P(KeyboardLayout, typingTheTargetWithTheLayoutsOwnKeysCompletesALevel) {
    RunCommand("DISPLAY=" + display.Name() + " setxkbmap " + GetParam().layout);
    StartAndWaitForTheFirstFrame();
    EXPECT_TRUE(TypingCompletesALevel(GetParam().keys));
}

INSTANTIATE_TEST_SUITE_P(
    Typing, KeyboardLayout,
    testing::Values(LayoutCase{"fr", "shift+quotedbl shift+semicolon shift+ampersand"},
                    LayoutCase{"de", "3 comma 1"}, LayoutCase{"de", "KP_3 KP_Separator KP_1"}),
    [](const testing::TestParamInfo<LayoutCase>& test) {
        return std::string(test.param.layout) + "_" + std::to_string(test.index);
    });

TEST_F(Game, thePreviewIsHeardOnTheAudioOutput) {
    StartAndWaitForTheFirstFrame();
    ASSERT_TRUE(WaitForThePlayersTurn().has_value());

    const std::string audio = game.Audio();
    int loudest = 0;
    for (size_t i = 0; i + 1 < audio.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(audio[i]) |
                                                 static_cast<uint8_t>(audio[i + 1]) << 8);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(audio.size(), 0u);
    EXPECT_GT(loudest, 1000);
}

TEST_F(Game, holdingEscapeEndsTheGameWithStatusZero) {
    StartAndWaitForTheFirstFrame();
    game.Xdotool("keydown Escape");
    const std::optional<int> status = game.Process().WaitForExit(PLAY_TIMEOUT);
    game.Xdotool("keyup Escape");

    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << game.Stderr();
}

// Every write fails under a file-size limit of 0; the game goes on with the settings it read,
// and the old file stays whole with nothing left beside it.
TEST_F(Game, aFileSizeLimitFailsTheSaveButTheGameRunsOn) {
    const std::string settings = Settings("String=h\n", "Width=500\n");
    game.WriteSettings(settings);
    ASSERT_TRUE(game.Launch(display.Name(), {}, 0));

    EXPECT_TRUE(game.FindWindow(START_TIMEOUT))
        << "exit status " << game.Process().WaitForExit(0ms).value_or(-2);
    EXPECT_TRUE(game.Process().Running());
    EXPECT_EQ(game.ReadFile("settings.ini"), settings);
    for (const auto& entry : std::filesystem::directory_iterator(game.Folder()))
        EXPECT_EQ(entry.path().filename().string().find("cadexa-tmp"), std::string::npos)
            << entry.path();
}

// A FIFO opened for reading waits for a writer that never comes; the game must not.
TEST_F(Game, aFifoInPlaceOfADigitSoundIsRefusedAndTheGamePlaysOn) {
    const std::filesystem::path sound = game.Folder() / "Sound" / "3.ogg";
    std::filesystem::remove(sound);
    ASSERT_EQ(mkfifo(sound.c_str(), 0600), 0);
    StartAndWaitForTheFirstFrame();
    game.Xdotool("keydown Escape");
    const std::optional<int> status = game.Process().WaitForExit(PLAY_TIMEOUT);
    game.Xdotool("keyup Escape");

    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_NE(game.Stderr().find("Sound/3.ogg: is not a regular file"), std::string::npos)
        << game.Stderr();
}

struct UnopenableCase {
    const char* name;
    std::string settings;
    std::string cause; // in the player's words: the key and the value written
};

void PrintTo(const UnopenableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnopenableWindow : public Game, public testing::WithParamInterface<UnopenableCase> {};

// The settings file is written all the same, so the player can correct it.
TEST_P(UnopenableWindow, endsWithAOneLineMessageAndAFailureStatus) {
    game.WriteSettings(Settings("", GetParam().settings));
    ASSERT_TRUE(game.Launch(display.Name()));
    const std::optional<int> status = game.Process().WaitForExit(START_TIMEOUT);

    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    std::istringstream lines(game.Stderr());
    std::vector<std::string> ours;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Cadexa", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u) << game.Stderr();
    EXPECT_NE(ours[0].find(GetParam().cause), std::string::npos) << ours[0];
    std::string written = GetParam().settings;
    written.insert(written.size() - 1, "\r");
    EXPECT_NE(game.ReadFile("settings.ini").find(written), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnopenableWindow,
    testing::Values(
        UnopenableCase{"width_zero", "Width=0\n", "Width=0 is not a width above 0"},
        UnopenableCase{"negative_height", "Height=-5\n", "Height=-5 is not a height above 0"},
        UnopenableCase{"fullscreen_two", "Fullscreen=2\n", "Fullscreen=2 is not 0 or 1"}),
    [](const testing::TestParamInfo<UnopenableCase>& test) { return test.param.name; });

const std::string PHONE_KEYPAD = "[Access]\nKeypad Layout=phone\n";

// On a phone's keypad the preview flashes key 3 where the phone has it, top right, and the file
// keeps the key that asked for it.
TEST_F(Game, onAPhonesKeypadThePreviewFlashesTheKeysWhereTheyStand) {
    game.WriteSettings(TWENTY_THREES + PHONE_KEYPAD);
    StartAndWaitForTheFirstFrame();
    std::optional<XwdImage> shot;
    const Point three = PhoneKeyPoint(3);
    const bool flashed = PollUntil(
        [&] {
            shot = game.Screenshot();
            return shot && IsRed(shot->At(three.x, three.y));
        },
        PLAY_TIMEOUT, 20ms);
    ASSERT_TRUE(flashed) << game.Stderr();
    // Where a calculator has key 3, a phone has key 9, which stays grey.
    EXPECT_PRED1(IsGrey, KeyColour(*shot, 3));
    EXPECT_NE(game.ReadFile("settings.ini").find("[Access]\r\nKeypad Layout=phone\r\n"),
              std::string::npos);
}

TEST_F(Game, onAPhonesKeypadALevelIsCompletedByKeysAndTheNextByClicks) {
    game.WriteSettings(PHONE_KEYPAD);
    StartAndWaitForTheFirstFrame();
    EXPECT_TRUE(TypingCompletesALevel("3 period 1"));
    const std::optional<XwdImage> turn = WaitForThePlayersTurn();
    ASSERT_TRUE(turn.has_value());
    ClickAt({PhoneKeyPoint(3), PhoneKeyPoint(10), PhoneKeyPoint(1), PhoneKeyPoint(4)});
    const std::optional<XwdImage> shot = LevelLineChangedFrom(*turn);
    ASSERT_TRUE(shot.has_value()) << game.Stderr();
    EXPECT_EQ(FailsLine(*shot), FailsLine(*turn));
}

// The chosen colour replaces the red, drawn as opaque as the red; the default red never shows.
TEST_F(Game, aFlashColourOfThePlayersOwnIsShownInPlaceOfTheRed) {
    game.WriteSettings(TWENTY_THREES + "[Access]\nFlash Colour=#0072B2\n");
    StartAndWaitForTheFirstFrame();
    std::optional<XwdImage> shot;
    bool sawRed = false;
    const bool flashed = PollUntil(
        [&] {
            shot = game.Screenshot();
            if (!shot) return false;
            const Rgb p = KeyColour(*shot, 3);
            sawRed = sawRed || IsRed(p);
            return std::abs(p.r - 0) <= 2 && std::abs(p.g - 114) <= 2 && std::abs(p.b - 178) <= 2;
        },
        PLAY_TIMEOUT, 20ms);
    EXPECT_TRUE(flashed) << game.Stderr();
    EXPECT_FALSE(sawRed);
    // The value was taken, not refused.
    EXPECT_EQ(game.Stderr().find("Flash Colour"), std::string::npos) << game.Stderr();
}

} // namespace
} // namespace e2e
