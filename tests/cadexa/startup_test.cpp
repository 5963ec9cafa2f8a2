/*
 * Follows the start of the game stage by stage: setting texts become a game screen, with or
 * without records; a settings file becomes texts; three of those texts become a surface or a
 * refusal; the surface is opened; and the loop runs a frame. The GameScreen fixture lends the
 * game, the recorded drawing and the recorded sound that the checks look at. The window backend
 * and the event pump are set globally and point to objects that live for one test only, so they
 * have to be in place before the call under test and must not outlast their owner.
 */
#include "cadexa/records_file.h"
#include "cadexa/setting_changes.h"
#include "cadexa/temp_folder.h"
#include "game_screen_fixture.h"
#include "platform/input/testing/queued_event_pump.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace cadexa {
namespace {

// The texts go in as a player would write them, and the fields after them are what the finished
// screen must hold, not what ConvertSettings returns. The difference shows in the volume, which is
// limited only on the way to the screen.
struct StartupCase {
    const char* name;
    SettingTexts texts;
    platform::Text sequence;
    int32_t target;
    float volume;
    float pace;
    int32_t keypadX;
};

void PrintTo(const StartupCase& c, std::ostream* out) {
    *out << c.name;
}

class CreateFromSettings : public GameScreen, public testing::WithParamInterface<StartupCase> {};

TEST_P(CreateFromSettings, buildsTheScreenWithTheSettingsApplied) {
    const StartupCase& c = GetParam();
    // This goes through both steps of the start, conversion and building, so a setting that is
    // converted correctly but never handed on to the screen fails here.
    game = CreateGameScreen(ConvertSettings(c.texts), "Sound");

    EXPECT_EQ(game->_memstring, c.sequence);
    EXPECT_EQ(game->_lastindex, c.target);
    // The target is kept in the game and again in its preview; if the two disagreed, the preview
    // would show a different number of keys than the level asks for.
    EXPECT_EQ(game->View().preview.Target(), c.target);
    EXPECT_FLOAT_EQ(game->View().volume, c.volume);
    EXPECT_FLOAT_EQ(game->View().speedmulti, c.pace);
    EXPECT_EQ(game->x, c.keypadX);
    // The X setting has to reach both the game's own position and the keypad drawn from it, so
    // both are compared.
    EXPECT_EQ(game->numpad->GetX(), c.keypadX);
}

// The texts stand in the order String, Start, Width, Height, Fullscreen, X, Sound Volume, Preview
// Time. A volume of 250 converts to 2.5 and is held at 1, and -10 converts to -0.1 and is held at
// 0. The pace has no such treatment here: 20 gives 0.6 and 0 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, CreateFromSettings,
    testing::Values(StartupCase{"defaults",
                                {u"pi", u"3", u"500", u"400", u"0", u"5", u"100", u"40"},
                                cxGame::piString,
                                3,
                                1.0f,
                                1.2f,
                                5},
                    // 100 / 33.333332f is a little above 3.
                    StartupCase{"loud_and_slow",
                                {u"PI", u"1", u"500", u"400", u"0", u"-5", u"250", u"100"},
                                cxGame::piString,
                                1,
                                1.0f,
                                3.0f,
                                -5},
                    StartupCase{"planck_half_volume",
                                {u"H", u"4", u"500", u"400", u"0", u"0", u"50", u"0"},
                                cxGame::planckString,
                                4,
                                0.5f,
                                0.0f,
                                0},
                    StartupCase{"own_sequence_muted",
                                {u"141", u"2", u"500", u"400", u"0", u"12", u"-10", u"20"},
                                u"141",
                                2,
                                0.0f,
                                0.6f,
                                12}),
    [](const testing::TestParamInfo<StartupCase>& test) { return test.param.name; });

// Only key 7 has a sound in the folder given, so only 7 is heard.
TEST_F(GameScreen, theDigitSoundsComeFromTheFolderStartUpNames) {
    testing_support::TempFolder voices;
    std::filesystem::copy_file(std::filesystem::path(CADEXA_ASSETS_DIR) / "Sound/7.ogg",
                               voices.Path() / "7.ogg");
    // The sequence 73 with a Start of 2 makes the preview go through both keys, 7 and then 3, and
    // the folder holds no sound for the second.
    const SettingTexts texts{u"73", u"2", u"500", u"400", u"0", u"5", u"100", u"40"};
    game = CreateGameScreen(ConvertSettings(texts), voices.Path().string());

    const std::vector<Press> presses = RunPreview();
    // An ASSERT, because the lines below index the first press and the first sound played.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].key, 7);
    // The name is the full path, so a 7.ogg loaded from the usual assets folder would not pass.
    EXPECT_EQ(audio.played[0].sound->Name(), voices.PathOf("7.ogg"));
}

// Records and Review as the start takes them: the records file read (its folder made), and the
// stretch to review starting the game when there is one.
struct ReviewCase {
    // Records, Review and From are the texts of the optional Coach settings, and previewed lists
    // the keys of the three-character preview that follows from them.
    const char* name;
    const char16_t* records;
    const char16_t* review;
    const char16_t* from;
    // One counter for each character of pi, the first at index 0; the point counts as a character
    // too. Empty means that no records file is written beforehand.
    std::vector<uint32_t> misses; // kept of pi before the start
    std::vector<int32_t> previewed;
};

void PrintTo(const ReviewCase& c, std::ostream* out) {
    *out << c.name;
}

class StartWithRecords : public GameScreen, public testing::WithParamInterface<ReviewCase> {};

TEST_P(StartWithRecords, startsWhereTheRecordsSay) {
    const ReviewCase& c = GetParam();
    testing_support::TempFolder folder;
    // Neither state nor cadexa exists yet, so a start that keeps records has to make both levels
    // itself.
    const std::string path = folder.PathOf("state/cadexa/records.ini");
    // Without misses the folder is left unmade on purpose of the last check: only the start can
    // then have created it.
    if (!c.misses.empty()) {
        RecordsFile file(path);
        file.RecordFor(cxGame::piString).misses = c.misses;
        // The folder has to exist before the write below, which puts its file there.
        std::filesystem::create_directories(folder.Path() / "state/cadexa");
        ASSERT_TRUE(platform::WriteFileAtomic(path, file.Bytes()));
    }
    SettingTexts texts{u"pi", u"3", u"500", u"400", u"0", u"5", u"100", u"40"};
    // Optional settings have no named field; they are set through an index looked up by section
    // and key, so both names must match the table's.
    texts.optional.Set(OptionalSettingIndex(u"Coach", u"Records"), c.records);
    texts.optional.Set(OptionalSettingIndex(u"Coach", u"Review"), c.review);
    texts.optional.Set(OptionalSettingIndex(u"Coach", u"From"), c.from);
    // What the start says is not judged here, but the capture still has to be ended, since
    // GoogleTest allows only one at a time.
    testing::internal::CaptureStderr();
    game = CreateGameScreen(ConvertSettings(texts), "Sound", "settings.ini", path);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(KeysOf(RunPreview()), c.previewed);
    // One side is made a Text so that the contents are compared; two plain char16_t pointers would
    // be compared by address.
    EXPECT_EQ(game->Records() != nullptr, c.records == platform::Text(u"1"));
    EXPECT_EQ(std::filesystem::is_directory(folder.Path() / "state/cadexa"),
              c.records == platform::Text(u"1"));
}

// Two misses at pi's 21st character: the stretch to review begins at its 12th.
const std::vector<uint32_t> MISSED_AT_THE_21ST = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 2};

// The misses vector has 21 entries with the 2 at index 20, which is the 21st character. Review
// then starts nine characters earlier, at the 12th, and wins over a From of 21. With no misses, or
// with Review off, From decides. From 1 the preview is 3, 10, 1 for "3.1", so the point comes back
// as key 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithRecords,
    testing::Values(
        // pi's 12th to 14th characters are 5, 8 and 9; its 21st to 23rd 4, 6 and 2.
        ReviewCase{"reviewTheMostMissed", u"1", u"1", u"1", MISSED_AT_THE_21ST, {5, 8, 9}},
        ReviewCase{"reviewOverridesFrom", u"1", u"1", u"21", MISSED_AT_THE_21ST, {5, 8, 9}},
        ReviewCase{"noMissesKeepFrom", u"1", u"1", u"21", {}, {4, 6, 2}},
        ReviewCase{"recordsAloneKeepFrom", u"1", u"0", u"21", MISSED_AT_THE_21ST, {4, 6, 2}},
        ReviewCase{"noRecordsNoFile", u"0", u"0", u"1", {}, {3, 10, 1}}),
    [](const testing::TestParamInfo<ReviewCase>& test) { return test.param.name; });

// The settings as both entry points read them: the folder made, the changes made, the file
// completed and written back; without a file, the defaults and the reason on stderr.
TEST(ReadPlayerSettings, makesTheFolderAppliesTheChangesAndWritesTheFileBack) {
    testing_support::TempFolder folder;
    FileLocations locations;
    // The folder made does not exist yet, and neither does the file, so the change to Width has to
    // be applied on top of a file that starts out empty.
    locations.settingsFile = folder.Path() / "made" / "settings.ini";
    const SettingChange changes[] = {{u"Width", u"640"}};

    const SettingTexts texts = ReadPlayerSettings(locations, changes);

    EXPECT_EQ(texts.width, u"640");
    EXPECT_EQ(texts.string, u"pi");
    const std::string written = folder.Read("made/settings.ini");
    // The line end is part of the search, so 640 must be the whole value. Preview Time, which
    // nothing here sets, shows that the defaults were written along with the change.
    EXPECT_NE(written.find("Width=640\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Preview Time=40\r\n"), std::string::npos) << written;
}

TEST(ReadPlayerSettings, withoutASettingsFileSaysWhyAndPlaysTheDefaults) {
    FileLocations locations;
    // settingsFile stays unset, and the reason given here is what must appear on stderr, after the
    // game's name and followed by a line end.
    locations.noSettingsFile = "HOME is not set, so nothing is written";
    testing::internal::CaptureStderr();

    const SettingTexts texts = ReadPlayerSettings(locations);

    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cadexa: HOME is not set, so nothing is written\n");
    // Each entry of the table carries a pointer to its member of SettingTexts, so a setting added
    // to the table is checked here without a change to the test.
    for (const SettingDefault& setting : SETTING_DEFAULTS)
        EXPECT_EQ(texts.*setting.field, Text(setting.def)) << platform::ToBytes(setting.key);
}

// The depth is 0 for a window and 32 for full screen. It is compared only when the refusal is
// empty.
struct WindowCase {
    const char* name;
    Text width, height, fullscreen;
    int depth;
    std::string refusal;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowSettings : public testing::TestWithParam<WindowCase> {};

// The window the three settings ask for, or why none, in the words the player wrote them in.
TEST_P(WindowSettings, askForAWindowOrSayWhyNotInThePlayersWords) {
    const WindowCase& c = GetParam();
    SettingTexts texts = DefaultSettingTexts();
    texts.width = c.width;
    texts.height = c.height;
    texts.fullscreen = c.fullscreen;

    const GameSurface window = WindowFromSettings(texts);

    EXPECT_EQ(window.refusal, c.refusal);
    // The settings are named whether or not the window is refused, because a later failure to open
    // it quotes them too.
    EXPECT_EQ(window.asked, SettingAsWritten(u"Width", c.width) + ", " +
                                SettingAsWritten(u"Height", c.height) + ", " +
                                SettingAsWritten(u"Fullscreen", c.fullscreen));
    // A refused surface promises nothing about its size or depth, so those are compared only for
    // an accepted one.
    if (!c.refusal.empty()) return;
    EXPECT_EQ(window.width, platform::TextToInt(c.width));
    EXPECT_EQ(window.height, platform::TextToInt(c.height));
    EXPECT_EQ(window.depth, c.depth);
}

// A text that is no number reads as 0, and what that means depends on the setting: Fullscreen=yes
// gives a plain window, while Width=wide is refused because a window needs a width above 0. In
// full screen 0 by 0 is accepted and stands for the desktop's size. Refusals quote the text as
// written, hence "wide" and not 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, WindowSettings,
    testing::Values(
        WindowCase{"a_window", u"640", u"480", u"0", 0, ""},
        WindowCase{"full_screen", u"800", u"600", u"1", 32, ""},
        WindowCase{"the_desktop_in_full_screen", u"0", u"0", u"1", 32, ""},
        WindowCase{"fullscreen_2", u"500", u"400", u"2", 0, "Fullscreen=2 is not 0 or 1"},
        WindowCase{"fullscreen_negative", u"500", u"400", u"-1", 0, "Fullscreen=-1 is not 0 or 1"},
        // 134217729 * 32 wraps to 32; the player still wrote no 1.
        WindowCase{"fullscreen_that_would_wrap_to_one", u"500", u"400", u"134217729", 0,
                   "Fullscreen=134217729 is not 0 or 1"},
        WindowCase{"fullscreen_as_a_word", u"500", u"400", u"yes", 0, ""},
        WindowCase{"width_0", u"0", u"400", u"0", 0, "Width=0 is not a width above 0"},
        WindowCase{"width_a_word", u"wide", u"400", u"0", 0, "Width=wide is not a width above 0"},
        WindowCase{"height_negative", u"500", u"-400", u"0", 0,
                   "Height=-400 is not a height above 0"}),
    [](const testing::TestParamInfo<WindowCase>& test) { return test.param.name; });

// A window system that opens nothing on screen: it draws into the test's recorder and tells
// what it was asked.
class StandInWindow : public platform::WindowBackend {
  public:
    // The drawing backend is held by reference and must outlive this object; the refusal text is
    // the window's own copy.
    StandInWindow(platform::DrawBackend& drawing, std::string refusal)
        : drawing_(drawing), refusal_(std::move(refusal)) {}

    // The request is noted before the answer is given, so a refused opening still shows what was
    // asked. An empty refusal means success, and the error is then empty as well.
    bool Open(int width, int height, bool fullScreen, int /*rate*/, std::string& error) override {
        asked = {width, height};
        askedFullScreen = fullScreen;
        error = refusal_;
        return refusal_.empty();
    }
    // The size asked for is also the size drawn, and with a pixel ratio of 1 no scaling comes
    // between them.
    platform::UnitSize DrawnSize() const override { return asked; }
    float PixelRatio() const override { return 1.0f; }
    void Close() override {}
    platform::DrawBackend* Drawing() override { return &drawing_; }
    platform::EventPump* Events() override { return &pump_; }
    void Clear(int red, int green, int blue) override { cleared.push_back({red, green, blue}); }
    void Flip() override { ++flips; }
    void DrawUnseen() override { ++drawnUnseen; }
    std::vector<uint8_t> ReadPixels(int, int, int, int) override { return {}; }
    void ShowAppLook() override {}

    // It stays 0 by 0 until Open is called, which is how a test can tell that the window was never
    // asked for.
    platform::UnitSize asked;
    bool askedFullScreen = false;
    std::vector<std::array<int, 3>> cleared;
    int flips = 0;
    int drawnUnseen = 0;

  private:
    platform::DrawBackend& drawing_;
    std::string refusal_;
    platform::QueuedEventPump pump_;
};

// There are two refusals: the one inside the surface comes from the settings and stops the start
// before Open, while the one beside it is the answer Open gives.
struct SurfaceCase {
    const char* name;
    GameSurface surface;
    std::string refusal; // the window system's, empty when it opens
    std::string message; // on stderr, empty when the screen is built
};

void PrintTo(const SurfaceCase& c, std::ostream* out) {
    *out << c.name;
}

class OpenScreen : public GameScreen, public testing::WithParamInterface<SurfaceCase> {};

TEST_P(OpenScreen, opensTheSurfaceAskedAndDrawsTheFirstFrameUnseen) {
    const SurfaceCase& c = GetParam();
    StandInWindow window(screen->backend, c.refusal);
    // It has to be set before OpenGameScreen, which opens its window through the backend installed
    // at that moment.
    platform::SetWindowBackend(&window);
    FileLocations locations;
    locations.soundFolders = {"Sound"};
    testing::internal::CaptureStderr();

    game = OpenGameScreen(ConvertSettings(DefaultSettingTexts()), locations, c.surface);

    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    if (c.message.empty()) {
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(window.asked.width, c.surface.width);
        EXPECT_EQ(window.asked.height, c.surface.height);
        EXPECT_EQ(window.askedFullScreen, c.surface.depth != 0);
        // One clearing to white belongs to the one frame drawn; a second entry would mean that
        // another frame was prepared.
        EXPECT_EQ(window.cleared, (std::vector<std::array<int, 3>>{{255, 255, 255}}));
        EXPECT_EQ(window.drawnUnseen, 1);
        // The first frame is drawn without being presented, so no flip may have happened by now,
        // although the recorder below already holds its drawing.
        EXPECT_EQ(window.flips, 0);
        EXPECT_FALSE(Drawn().empty());
        EXPECT_EQ(game->_lastindex, 3);
        // The first frame presented is the preview's first: its key is spoken then.
        EXPECT_EQ(KeysOf(RunPreview(1)), std::vector<int32_t>{3});
    } else {
        EXPECT_EQ(game, nullptr);
        EXPECT_EQ(window.drawnUnseen, 0);
        // After a refusal by the window system the width asked for is on record; after one by the
        // settings it is still 0, because Open was not reached.
        EXPECT_EQ(window.asked.width, c.surface.refusal.empty() ? c.surface.width : 0);
    }
    platform::SetWindowBackend(nullptr);
}

// The message is put together from the surface: a name replaces the word window, as in "its
// canvas", and the asked settings are added after "for" when there are any. A reason from the
// settings and one from the window system both follow the colon.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, OpenScreen,
    testing::Values(
        SurfaceCase{"a_window", {.width = 640, .height = 480}, "", ""},
        SurfaceCase{"full_screen", {.width = 800, .height = 600, .depth = 32}, "", ""},
        SurfaceCase{"a_canvas", {.width = 500, .height = 400, .name = "canvas"}, "", ""},
        SurfaceCase{"refused_by_the_window_system",
                    {.width = 500, .height = 400, .name = "canvas"},
                    "no WebGL 2",
                    "Cadexa cannot open its canvas: no WebGL 2\n"},
        // The settings that asked for it are named, as the player wrote them.
        SurfaceCase{"a_full_screen_the_display_cannot_show",
                    {.width = 800,
                     .height = 600,
                     .depth = 32,
                     .asked = "Width=800, Height=600, Fullscreen=1"},
                    "no 800x600 mode",
                    "Cadexa cannot open its window for Width=800, Height=600, Fullscreen=1: no "
                    "800x600 mode\n"},
        // Refused before the window system is asked.
        SurfaceCase{"refused_by_the_settings",
                    {.width = 800, .height = 600, .refusal = "Fullscreen=2 is not 0 or 1"},
                    "",
                    "Cadexa cannot open its window: Fullscreen=2 is not 0 or 1\n"}),
    [](const testing::TestParamInfo<SurfaceCase>& test) { return test.param.name; });

// The data is the key code for keyboard events and the button for mouse clicks; x and y are the
// pointer's position and stay 0 for keys.
struct QueuedEvent {
    int32_t id, data, x, y;
};

// The keypad starts at 5, so a keypadX of 6 means that it moved one step within the frame. When
// goesOn is false nothing is drawn, yet a key that arrived before the close request is still
// spoken.
struct FrameCase {
    const char* name;
    std::vector<QueuedEvent> events; // arrived since the frame before
    bool goesOn;
    std::vector<int32_t> spoken;
    bool drawn;
    int32_t keypadX;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameLoop : public GameScreen, public testing::WithParamInterface<FrameCase> {
  protected:
    // The pump has to be installed before the frame runs, as that is where the loop takes its
    // events from.
    void SetUp() override { platform::SetEventPump(&pump); }
    // The pump is a member of the fixture and dies with it, so the global pointer is cleared
    // first.
    void TearDown() override { platform::SetEventPump(nullptr); }

    platform::QueuedEventPump pump;
};

// The player's turn of a one-key level, then one frame of the loop with what arrived.
TEST_P(FrameLoop, takesInTheInputOnceBeforeTheEndTestAndTheFrame) {
    const FrameCase& c = GetParam();
    Start(cxGame::piString, 1);
    RunPreview();
    // This call is made for its effect: it takes away what the preview said. With the drawing
    // cleared too, the checks below see just the one frame.
    Spoken();
    Drawn().clear();
    for (const QueuedEvent& e : c.events)
        pump.Queue(platform::Event::Create(e.id, nullptr, e.data, 0, e.x, e.y));

    // Escape counts only while it is held when the end test looks. Pressed and let go within the
    // same batch of events, it leaves the game running, whereas a click and release in one batch
    // still speaks its key.
    EXPECT_EQ(RunFrame(*game), c.goesOn);
    EXPECT_EQ(Spoken(), c.spoken);
    EXPECT_EQ(!Drawn().empty(), c.drawn);
    EXPECT_EQ(game->x, c.keypadX);
}

using platform::EVENT_KEYDOWN;
using platform::EVENT_KEYREPEAT;
using platform::EVENT_KEYUP;
using platform::EVENT_MOUSEDOWN;
using platform::EVENT_MOUSEMOVE;
using platform::EVENT_MOUSEUP;
using platform::EVENT_WINDOWCLOSE;

// (255, 250) is the middle of key 3 in the default layout.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, FrameLoop,
    testing::Values(
        FrameCase{"nothing", {}, true, {}, true, 5},
        FrameCase{"a_close_request", {{EVENT_WINDOWCLOSE, 0, 0, 0}}, false, {}, false, 5},
        FrameCase{
            "escape_held", {{EVENT_KEYDOWN, platform::KEY_ESCAPE, 0, 0}}, false, {}, false, 5},
        FrameCase{"escape_pressed_and_let_go",
                  {{EVENT_KEYDOWN, platform::KEY_ESCAPE, 0, 0},
                   {EVENT_KEYUP, platform::KEY_ESCAPE, 0, 0}},
                  true,
                  {},
                  true,
                  5},
        // Taken in before the end test, as everything that arrived with it.
        FrameCase{"a_key_typed_before_the_close_request",
                  {{EVENT_KEYDOWN, platform::KEY_0 + 3, 0, 0}, {EVENT_WINDOWCLOSE, 0, 0, 0}},
                  false,
                  {3},
                  false,
                  5},
        FrameCase{"a_click_and_release_within_one_frame",
                  {{EVENT_MOUSEMOVE, 0, 255, 250},
                   {EVENT_MOUSEDOWN, 1, 255, 250},
                   {EVENT_MOUSEUP, 1, 255, 250}},
                  true,
                  {3},
                  true,
                  5},
        FrameCase{
            "a_key_repeat", {{EVENT_KEYREPEAT, platform::KEY_0 + 3, 0, 0}}, true, {}, true, 5},
        // Held by the time the logic looks, so the keypad moves in this very frame.
        FrameCase{"the_right_arrow_pressed",
                  {{EVENT_KEYDOWN, platform::KEY_RIGHT, 0, 0}},
                  true,
                  {},
                  true,
                  6}),
    [](const testing::TestParamInfo<FrameCase>& test) { return test.param.name; });

} // namespace
} // namespace cadexa
