// Program entry in the browser. The page starts it on the player's first gesture, so that the
// sound may play from the first preview on. The settings file lives in the browser's storage:
// read and written back once, as on the desktop, then kept there. The digit sounds come with
// the page. Then the canvas, the game screen, and one frame on each of the browser's animation
// frames; the page's start screen comes back when the game ends.
#include "cadexa/file_locations.h"
#include "cadexa/settings.h"
#include "cadexa/startup.h"
#include "platform/app/app.h"
#include "platform/files/web/browser_storage.h"
#include "platform/image/image.h"
#include "platform/text.h"
#include "platform/window/window.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// The canvas's size, for now; later the page's, through the resizable layout.
constexpr int CANVAS_WIDTH = 500;
constexpr int CANVAS_HEIGHT = 400;

// What the frames need; it lives as long as the page.
struct Run {
    cadexa::GameStartup startup;
    std::shared_ptr<cadexa::cxGame> game;
};

cadexa::FileLocations BrowserLocations() {
    cadexa::FileLocations locations;
    locations.portable = true;
    locations.settingsFile = std::string(platform::BROWSER_STORAGE_FOLDER) + "/settings.ini";
    locations.soundFolders.push_back("/Sound");
    return locations;
}

void Frame(void* argument) {
    Run& run = *static_cast<Run*>(argument);
    if (cadexa::RunFrame(*run.game)) return;
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

} // namespace

int main() {
    // Never freed: the browser's frames use it after main has returned.
    Run* run = new Run;
    platform::SetAppTitle("Cadexa");
    platform::SetAppIcon(platform::LoadImage(cadexa::APP_ICON));
    const cadexa::FileLocations locations = BrowserLocations();
    // The page's storage is the player's alone, but the browser's file system makes every
    // folder writable by all, which the settings loader rightly refuses.
    chmod(platform::BROWSER_STORAGE_FOLDER, 0700);
    const cadexa::GameSettings settings =
        cadexa::LoadSettingsFile(platform::ToText(locations.settingsFile.string()));
    platform::SaveBrowserStorage();
    const platform::GraphicsResult graphics =
        platform::OpenGraphics(CANVAS_WIDTH, CANVAS_HEIGHT, 0, 60, 0);
    if (!graphics.ok) {
        std::fprintf(stderr, "Cadexa cannot open its canvas: %s\n", graphics.error.c_str());
        return 1;
    }
    run->game = cadexa::CreateGameScreen(settings, cadexa::FindSoundFolder(locations).string());
    platform::SetClsColor(255, 255, 255);
    cadexa::DrawFirstFrameUnseen(*run->game);
    // Zero frames a second: on the browser's animation frames.
    emscripten_set_main_loop_arg(Frame, run, 0, 0);
    return 0;
}
