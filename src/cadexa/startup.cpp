#include "cadexa/startup.h"

#include "gui/gui.h"
#include "platform/audio.h"
#include "platform/graphics.h"

namespace cadexa {

GameStartup::GameStartup() {
    RegisterGameFiles();
    gui::StartGadgetInput();
    audio_ = platform::SdlAudioOutput::Open();
    platform::SetAudioOutput(audio_.get());
}

GameStartup::~GameStartup() {
    platform::SetAudioOutput(nullptr);
}

std::shared_ptr<cxGame> CreateGameScreen(const GameSettings& settings,
                                         const std::string& soundFolder) {
    auto game = std::make_shared<cxGame>();
    game->_soundfolder = soundFolder;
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

void RunFrame(cxGame& game) {
    platform::Cls();
    game.Run();
    platform::Flip();
}

} // namespace cadexa
