#include "cadexa/startup.h"

#include "gui/gui.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/text.h"
#include "platform/window/window.h"

#include <cstdio>

namespace cadexa {

GameStartup::GameStartup() {
    RegisterGameFiles();
    gui::StartGadgetInput();
    platform::SetAppTitle("Cadexa");
}

SettingTexts ReadPlayerSettings(const FileLocations& locations,
                                std::span<const SettingChange> changes) {
    if (locations.settingsFile.empty()) {
        std::fprintf(stderr, "Cadexa: %s\n", locations.noSettingsFile.c_str());
        return DefaultSettingTexts();
    }
    PrepareSettingsFolder(locations);
    return LoadSettingTexts(platform::ToText(locations.settingsFile.string()), changes);
}

std::shared_ptr<cxGame> OpenGameScreen(const GameSettings& settings, const FileLocations& locations,
                                       const GameSurface& surface) {
    const platform::GraphicsResult graphics =
        platform::OpenGraphics(surface.width, surface.height, surface.depth, 60, 0);
    if (!graphics.ok) {
        std::fprintf(stderr, "Cadexa cannot open its %s: %s\n", surface.name,
                     graphics.error.c_str());
        return nullptr;
    }
    auto game = CreateGameScreen(settings, FindSoundFolder(locations).string());
    platform::SetClsColor(255, 255, 255);
    DrawFirstFrameUnseen(*game);
    return game;
}

std::shared_ptr<cxGame> CreateGameScreen(const GameSettings& settings,
                                         const std::string& soundFolder) {
    auto game = std::make_shared<cxGame>(soundFolder);
    game->Init(cxGame::ChooseSequence(settings.sequence, settings.sequenceText), settings.start);
    game->SetVolume(settings.volume);
    game->SetSpeedMulti(settings.speedMulti);
    game->SetX(settings.x);
    return game;
}

void DrawFirstFrameUnseen(cxGame& game) {
    platform::Cls();
    game.WarmUp();
    platform::DrawUnseen();
}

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
