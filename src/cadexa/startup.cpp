#include "cadexa/startup.h"

#include "gui/gui.h"
#include "platform/files/files.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

#include <vector>

namespace cadexa {

GameStartup::GameStartup() {
    RegisterGameFiles();
    gui::StartGadgetInput();
}

std::shared_ptr<cxGame> CreateGameScreen(const GameSettings& settings,
                                         const std::string& soundFolder,
                                         const std::string& settingsFile) {
    auto game = std::make_shared<cxGame>(soundFolder);
    const platform::Text sequence =
        cxGame::ChooseSequence(settings.sequence, settings.sequenceText);
    std::vector<std::string> refusals;
    game->SetCoach(ReadCoachSettings(settings.optional, sequence.size(), refusals));
    for (const std::string& refusal : refusals)
        platform::ReportFileProblem(settingsFile, refusal);
    game->Init(sequence, settings.start);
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
