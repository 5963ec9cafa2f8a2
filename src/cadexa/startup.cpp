/*
 * Takes the program from its settings to running frames and back out. Setting texts become a
 * GameSurface, which carries a refusal instead of failing at once; opening the surface reports
 * that refusal and yields no game. Once the surface is open, the game is built, configured and
 * drawn once unseen. From then on RunFrame is called per frame until it returns false, and EndGame
 * writes out the records if the game keeps them.
 */
#include "cadexa/startup.h"

#include "cadexa/review_stretch.h"
#include "cadexa/spoken_keys.h"
#include "gui/gui.h"
#include "platform/app/app.h"
#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "platform/input/input.h"
#include "platform/text.h"
#include "platform/window/window.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cadexa {

GameStartup::GameStartup() {
    RegisterGameFiles();
    gui::StartGadgetInput();
    platform::SetAppTitle("Cadexa");
}

// With no settings file path, the reason goes to stderr and the defaults are returned, so a
// missing location does not stop the game from starting.
SettingTexts ReadPlayerSettings(const FileLocations& locations,
                                std::span<const SettingChange> changes) {
    if (locations.settingsFile.empty()) {
        std::fprintf(stderr, "Cadexa: %s\n", locations.noSettingsFile.c_str());
        return DefaultSettingTexts();
    }
    PrepareSettingsFolder(locations);
    return LoadSettingTexts(platform::ToText(locations.settingsFile.string()), changes);
}

GameSurface WindowFromSettings(const SettingTexts& texts) {
    GameSurface window;
    window.width = platform::TextToInt(texts.width);
    window.height = platform::TextToInt(texts.height);
    const int32_t fullscreen = platform::TextToInt(texts.fullscreen);
    // Any value but 1 gives depth 0, even an invalid one such as 2; the refusal set below keeps
    // that surface from being opened.
    window.depth = fullscreen == 1 ? 32 : 0;
    window.asked = SettingAsWritten(u"Width", texts.width) + ", " +
                   SettingAsWritten(u"Height", texts.height) + ", " +
                   SettingAsWritten(u"Fullscreen", texts.fullscreen);
    // Only the first problem found is kept: Fullscreen 0, Width 0 and Height -5 name the width
    // alone. With Fullscreen 1 the sizes are not checked here.
    if (fullscreen != 0 && fullscreen != 1)
        window.refusal = SettingAsWritten(u"Fullscreen", texts.fullscreen) + " is not 0 or 1";
    else if (fullscreen == 0 && window.width <= 0)
        window.refusal = SettingAsWritten(u"Width", texts.width) + " is not a width above 0";
    else if (fullscreen == 0 && window.height <= 0)
        window.refusal = SettingAsWritten(u"Height", texts.height) + " is not a height above 0";
    return window;
}

bool OpenGameSurface(const GameSurface& surface) {
    // Checked before OpenGraphics, so refused settings never reach the platform.
    if (!surface.refusal.empty()) {
        std::fprintf(stderr, "Cadexa cannot open its %s: %s\n", surface.name,
                     surface.refusal.c_str());
        return false;
    }
    const platform::GraphicsResult graphics =
        platform::OpenGraphics(surface.width, surface.height, surface.depth, 60, 0);
    if (!graphics.ok) {
        const std::string asked = surface.asked.empty() ? "" : " for " + surface.asked;
        std::fprintf(stderr, "Cadexa cannot open its %s%s: %s\n", surface.name, asked.c_str(),
                     graphics.error.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<cxGame> OpenGameScreen(const GameSettings& settings, const FileLocations& locations,
                                       const GameSurface& surface) {
    // The surface has to be open before the game is made, since the first frame is drawn at the
    // end of this function. A null result means the reason is already on stderr.
    if (!OpenGameSurface(surface)) return nullptr;
    auto game = CreateGameScreen(settings, FindSoundFolder(locations).string(),
                                 locations.settingsFile.string(), locations.recordsFile.string(),
                                 surface.sizing);
    DrawFirstFrameUnseen(*game);
    return game;
}

std::shared_ptr<cxGame> CreateGameScreen(const GameSettings& settings,
                                         const std::string& soundFolder,
                                         const std::string& settingsFile,
                                         const std::string& recordsFile, ScreenSizing sizing) {
    auto game = std::make_shared<cxGame>(soundFolder);
    SetUpGameScreen(game, settings, settingsFile, recordsFile, sizing);
    return game;
}

// Configures a game that already exists, apart from the surface, so it can be used without
// OpenGameScreen. The coach settings must be final before SetCoach, which is why the records are
// read first.
void SetUpGameScreen(const std::shared_ptr<cxGame>& game, const GameSettings& settings,
                     const std::string& settingsFile, const std::string& recordsFile,
                     ScreenSizing sizing) {
    game->SetSizing(sizing);
    const platform::Text sequence =
        cxGame::ChooseSequence(settings.sequence, settings.sequenceText);
    std::vector<std::string> refusals;
    CoachSettings coach = ReadCoachSettings(settings.optional, sequence.size(), refusals);
    // Refused coach settings are reported against the settings file and do not stop the setup.
    for (const std::string& refusal : refusals)
        platform::ReportFileProblem(settingsFile, refusal);
    std::shared_ptr<RecordKeeper> keeper;
    // Records need both the setting and a file path; otherwise keeper stays null and the review
    // below is skipped too.
    if (coach.records && !recordsFile.empty()) {
        PrepareFolderOf(recordsFile, "records file");
        keeper = std::make_shared<RecordKeeper>(recordsFile, sequence, platform::Millisecs());
        // A review start replaces the from that was read from the settings, with one added: a
        // start of 4 gives from = 5. Without a start, from stays as read.
        if (coach.review)
            if (const std::optional<size_t> start = ReviewStart(keeper->Record(), sequence.size()))
                coach.from = static_cast<int32_t>(*start + 1);
    }
    game->SetCoach(coach);
    game->Init(sequence, settings.start);
    // The keeper is handed over here, so this function must not use it afterwards.
    if (keeper) game->KeepRecords(std::move(keeper));
    if (coach.listen) ListenForKeys(*game);
    game->SetVolume(settings.volume);
    game->SetSpeedMulti(settings.speedMulti);
    game->SetX(settings.x);
    const AccessChoices access = ConvertAccessChoices(
        settings.optional.Value(OptionalSettingIndex(u"Access", u"Flash Colour")),
        settings.optional.Value(OptionalSettingIndex(u"Access", u"Keypad Layout")));
    game->SetKeypadLayout(access.keypadLayout);
    game->SetFlashColour(access.flashColour);
}

// A failed start leaves the game without a listener and only prints the reason; setup carries on.
void ListenForKeys(cxGame& game) {
    const std::vector<std::string_view> words = KeyWordList();
    platform::ListenStart start = platform::StartListening(words);
    if (start.listener)
        game.SetListener(std::move(start.listener));
    else
        std::fprintf(stderr, "Cadexa cannot listen: %s; play by keys and clicks\n",
                     start.error.c_str());
}

void RecordFirstFrame(cxGame& game) {
    // RunFrame clears without choosing a colour, so the white set here is what its frames rely on.
    platform::SetClsColor(255, 255, 255);
    platform::Cls();
    game.WarmUp();
}

void DrawFirstFrameUnseen(cxGame& game) {
    RecordFirstFrame(game);
    platform::DrawUnseen();
}

// Does nothing for a game without records. Save comes before Finish, so the records are saved up
// to the present time first.
void EndGame(cxGame& game) {
    if (RecordKeeper* records = game.Records()) {
        records->Save(platform::Millisecs());
        records->Finish();
    }
}

// Events are pumped first so that the quit and Escape checks see this frame's input. On false
// nothing has been drawn or flipped, and the caller should stop calling.
bool RunFrame(cxGame& game) {
    platform::PumpEvents();
    // Escape counts while it is held, not as a fresh press.
    if (platform::AppTerminate() || platform::KeyDown(platform::KEY_ESCAPE)) return false;
    platform::Cls();
    game.Run();
    platform::Flip();
    return true;
}

} // namespace cadexa
