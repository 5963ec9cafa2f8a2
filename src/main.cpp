// Program entry: start-up, the settings read and written back once, the window, the game
// screen, then one Run per frame until the window is closed or Escape is held.
#include "cadexa/settings.h"
#include "cadexa/startup.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <cstdio>

int main() {
    platform::EnterApplicationFolder();
    cadexa::GameStartup startup;
    platform::SetAppTitle("Cadexa");
    // Written back before the window opens, so even a run that cannot open one leaves a
    // complete settings file to edit.
    const cadexa::GameSettings settings = cadexa::LoadSettingsFile(cadexa::SETTINGS_FILE);
    const platform::GraphicsResult graphics =
        platform::OpenGraphics(settings.width, settings.height, settings.colourDepth, 60, 0);
    if (!graphics.ok) {
        std::fprintf(stderr, "Cadexa cannot open its window: %s\n", graphics.error.c_str());
        return 1;
    }
    const auto game = cadexa::CreateGameScreen(settings);
    platform::SetClsColor(255, 255, 255);
    // The close request is polled first; Escape counts while it is held, not as a fresh press.
    while (!platform::AppTerminate() && !platform::KeyDown(platform::KEY_ESCAPE)) {
        platform::Cls();
        game->Run();
        platform::Flip();
    }
    return 0;
}
