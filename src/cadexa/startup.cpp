#include "cadexa/startup.h"

#include "gui/gui.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

namespace cadexa {

GameStartup::GameStartup() {
    RegisterGameFiles();
    gui::StartGadgetInput();
}

std::shared_ptr<cxGame> CreateGameScreen(const GameSettings& settings,
                                         const std::string& soundFolder) {
    auto game = std::make_shared<cxGame>(soundFolder);
    game->Init(cxGame::ChooseSequence(settings.sequence, settings.sequenceText), settings.start);
    game->SetVolume(settings.volume);
    game->SetSpeedMulti(settings.speedMulti);
    game->SetX(settings.x);
    const AccessChoices access = ConvertAccessChoices(
        settings.optional.Value(OptionalSettingIndex(u"Access", u"Flash Colour")),
        settings.optional.Value(OptionalSettingIndex(u"Access", u"Keypad Layout")));
    game->SetKeypadLayout(access.keypadLayout);
    game->SetFlashColour(access.flashColour);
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
