// Program entry: the command line, then start-up, the settings read and written back once, the
// window, the game screen, and one frame after another until the window is closed or Escape is
// held.
#include "cadexa/command_line.h"
#include "cadexa/file_locations.h"
#include "cadexa/screen_layout.h"
#include "cadexa/startup.h"
#include "platform/app/app.h"
#include "platform/image/image.h"
#include "platform/window/window.h"

#include <csignal>
#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
    // Under a file-size limit a write beyond it then fails like any other failed write, instead
    // of ending the game with a half-written temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    const cadexa::Command command = cadexa::ParseCommandLine({argv + 1, argv + argc});
    if (command.action == cadexa::CommandAction::Refuse) {
        std::fprintf(stderr, "%s\n", cadexa::RefusalText(command).c_str());
        return 2;
    }
    if (command.action == cadexa::CommandAction::Version) {
        std::fputs(cadexa::VersionText().c_str(), stdout);
        return 0;
    }
    const cadexa::FileLocations locations =
        cadexa::ResolveFileLocations(cadexa::CurrentLocationInputs());
    if (command.action == cadexa::CommandAction::Help) {
        std::fputs(cadexa::HelpText(locations).c_str(), stdout);
        return 0;
    }

    cadexa::GameStartup startup;
    platform::SetAppIcon(platform::LoadImage(cadexa::APP_ICON));
    // Written back before the window opens, so even a run that cannot open one leaves a
    // complete settings file to edit.
    cadexa::SettingTexts texts = cadexa::ReadPlayerSettings(locations);
    const cadexa::GameSurface window = cadexa::WindowFromSettings(texts);
    // Moved, not copied: the sequence may be megabytes long.
    const cadexa::GameSettings settings = cadexa::ConvertSettings(std::move(texts));
    platform::SetMinimumWindowSize({cadexa::MIN_WINDOW_WIDTH, cadexa::MIN_WINDOW_HEIGHT});
    const auto game = cadexa::OpenGameScreen(settings, locations, window);
    if (!game) return 1;
    while (cadexa::RunFrame(*game)) {
    }
    cadexa::EndGame(*game);
    return 0;
}
