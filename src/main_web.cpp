// Program entry in the browser. The page starts it as soon as it has loaded, so that all the
// start's work is done while the start screen waits for the player; the player's first gesture
// then starts the frames (StartPlaying), and with it the sound, so that the first preview is
// heard. The settings file lives in the browser's storage: read and written back once, as on
// the desktop, then kept there; the arguments, "Key=value" each, are the changes the page's
// settings form or address asks for, made to the file as it is read. The page is told the
// settings as they then stand, for its form. The digit sounds come with the page. Then, in a
// task of its own, the canvas and the game screen drawn once unseen, and the page is told the
// game is ready (onGameReady) or cannot start (onStartFailed). On the gesture one frame on each
// of the browser's animation frames; the page's start screen comes back when the game ends.
#include "cadexa/file_locations.h"
#include "cadexa/setting_changes.h"
#include "cadexa/settings.h"
#include "cadexa/startup.h"
#include "platform/files/web/browser_storage.h"
#include "platform/text.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Where SDL starts; the page then gives the canvas its own size.
constexpr int CANVAS_WIDTH = 500;
constexpr int CANVAS_HEIGHT = 400;

// What the start and the frames need; it lives as long as the page.
struct Run {
    cadexa::GameStartup startup;
    cadexa::FileLocations locations;
    cadexa::GameSettings settings;
    std::shared_ptr<cadexa::cxGame> game;
    bool fullScreen = false;
};

// Made by main, never freed: the browser's frames use it after main has returned.
Run* prepared = nullptr;

cadexa::FileLocations BrowserLocations() {
    cadexa::FileLocations locations;
    locations.portable = true;
    locations.settingsFile = std::string(platform::BROWSER_STORAGE_FOLDER) + "/settings.ini";
    locations.soundFolders.push_back("/Sound");
    return locations;
}

std::vector<cadexa::SettingChange> ChangesAsked(int argc, char** argv) {
    std::vector<cadexa::SettingChange> changes;
    for (int i = 1; i < argc; ++i) {
        if (auto change = cadexa::ParseSettingChange(argv[i]))
            changes.push_back(std::move(*change));
        else
            std::fprintf(stderr, "Cadexa changes no setting with \"%s\": it is no Key=value\n",
                         argv[i]);
    }
    return changes;
}

EM_JS(void, TellPageOneSetting, (const char* key, const char* value), {
    if (Module.onSetting) Module.onSetting(UTF8ToString(key), UTF8ToString(value));
});

// The settings as the file now holds them, each as its key and text, for the page's form.
void TellPageTheSettings(const cadexa::SettingTexts& texts) {
    for (const cadexa::SettingDefault& setting : cadexa::SETTING_DEFAULTS)
        TellPageOneSetting(platform::ToBytes(setting.key).c_str(),
                           platform::ToBytes(texts.*setting.field).c_str());
}

void Frame(void* argument) {
    Run& run = *static_cast<Run*>(argument);
    if (cadexa::RunFrame(*run.game)) return;
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

// The start's second task: the canvas and the game screen. The page is told the game is ready,
// or, once the cause is on the error output, that it cannot start.
void OpenScreen(void* argument) {
    Run& run = *static_cast<Run*>(argument);
    run.game = cadexa::OpenGameScreen(run.settings, run.locations,
                                      {CANVAS_WIDTH, CANVAS_HEIGHT, 0, "canvas"});
    if (!run.game) {
        EM_ASM({
            if (Module.onStartFailed) Module.onStartFailed();
        });
        return;
    }
    prepared = &run;
    EM_ASM({
        if (Module.onGameReady) Module.onGameReady();
    });
}

} // namespace

// The page calls it once, within the player's start gesture, and only once the game is ready.
extern "C" EMSCRIPTEN_KEEPALIVE void StartPlaying() {
    // The page becomes the browser's full screen, which is only granted within a gesture; the
    // canvas then fills it as it fills the page.
    if (prepared->fullScreen)
        EM_ASM({
            if (Module.goFullScreen) Module.goFullScreen();
        });
    // Zero frames a second: on the browser's animation frames.
    emscripten_set_main_loop_arg(Frame, prepared, 0, 0);
}

// The start's first task: the settings. The screen is opened in a task of its own, so that
// the page can answer the player in between.
int main(int argc, char** argv) {
    Run* run = new Run;
    run->locations = BrowserLocations();
    // The page's storage is the player's alone, but the browser's file system makes every
    // folder writable by all, which the settings loader rightly refuses.
    chmod(platform::BROWSER_STORAGE_FOLDER, 0700);
    cadexa::SettingTexts texts =
        cadexa::ReadPlayerSettings(run->locations, ChangesAsked(argc, argv));
    platform::SaveBrowserStorage();
    TellPageTheSettings(texts);
    // Moved, not copied: the sequence may be megabytes long.
    run->settings = cadexa::ConvertSettings(std::move(texts));
    run->fullScreen = run->settings.colourDepth != 0;
    emscripten_async_call(OpenScreen, run, 0);
    return 0;
}
