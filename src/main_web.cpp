// Program entry in the browser. The page starts it as soon as it has loaded, so that all the
// start's work is done while the start screen waits for the player; the player's first gesture
// then starts the frames (StartPlaying), and with it the sound, so that the first preview is
// heard. The settings file lives in the browser's storage: read and written back once, as on
// the desktop, then kept there; the arguments, "Key=value" each, are the changes the page's
// settings form or address asks for, made to the file as it is read. The page is told the
// settings as they then stand, for its form, and what the screen says in words as it changes. The
// digit sounds come with the page. Then the canvas, the game screen drawn once unseen, and on the
// gesture one frame on each of the browser's animation frames; the page's start screen comes back
// when the game ends.
#include "cadexa/file_locations.h"
#include "cadexa/player_guide.h"
#include "cadexa/setting_changes.h"
#include "cadexa/settings.h"
#include "cadexa/startup.h"
#include "platform/app/app.h"
#include "platform/files/web/browser_storage.h"
#include "platform/text.h"
#include "platform/window/window.h"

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

// What the frames need; it lives as long as the page.
struct Run {
    cadexa::GameStartup startup;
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

EM_JS(void, TellPageOneMeaning, (const char* key, const char* meaning), {
    if (Module.onSettingMeaning) Module.onSettingMeaning(UTF8ToString(key), UTF8ToString(meaning));
});

// What each setting means, as --help says it, for the form's descriptions of its fields; the
// page has no field for a setting it does not offer.
void TellPageTheMeanings() {
    for (const cadexa::SettingMeaning& setting : cadexa::SETTING_MEANINGS)
        TellPageOneMeaning(platform::ToBytes(setting.key).c_str(), setting.meaning);
    for (const cadexa::OptionalSetting& setting : cadexa::OPTIONAL_SETTINGS)
        TellPageOneMeaning(platform::ToBytes(setting.key).c_str(), setting.meaning);
}

EM_JS(void, TellPageTheScreensWords, (const char* words), {
    if (Module.onScreenWords) Module.onScreenWords(UTF8ToString(words));
});

// The settings as the file now holds them, each as its key and text, for the page's form.
void TellPageTheSettings(const cadexa::SettingTexts& texts) {
    for (const cadexa::SettingDefault& setting : cadexa::SETTING_DEFAULTS)
        TellPageOneSetting(platform::ToBytes(setting.key).c_str(),
                           platform::ToBytes(texts.*setting.field).c_str());
    for (size_t index = 0; index < cadexa::OPTIONAL_SETTINGS.size(); ++index)
        TellPageOneSetting(platform::ToBytes(cadexa::OPTIONAL_SETTINGS[index].key).c_str(),
                           platform::ToBytes(texts.optional.Value(index)).c_str());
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

// The page calls it once, within the player's start gesture, and only after main succeeded.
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

int main(int argc, char** argv) {
    Run* run = new Run;
    platform::SetAppTitle("Cadexa");
    const cadexa::FileLocations locations = BrowserLocations();
    // The page's storage is the player's alone, but the browser's file system makes every
    // folder writable by all, which the settings loader rightly refuses.
    chmod(platform::BROWSER_STORAGE_FOLDER, 0700);
    const std::vector<cadexa::SettingChange> changes = ChangesAsked(argc, argv);
    cadexa::SettingTexts texts =
        cadexa::LoadSettingTexts(platform::ToText(locations.settingsFile.string()), changes);
    platform::SaveBrowserStorage();
    TellPageTheSettings(texts);
    TellPageTheMeanings();
    // Moved, not copied: the sequence may be megabytes long.
    const cadexa::GameSettings settings = cadexa::ConvertSettings(std::move(texts));
    run->fullScreen = settings.colourDepth != 0;
    const platform::GraphicsResult graphics =
        platform::OpenGraphics(CANVAS_WIDTH, CANVAS_HEIGHT, 0, 60, 0);
    if (!graphics.ok) {
        std::fprintf(stderr, "Cadexa cannot open its canvas: %s\n", graphics.error.c_str());
        return 1;
    }
    run->game = cadexa::CreateGameScreen(settings, cadexa::FindSoundFolder(locations).string());
    // For the page's live region, which a screen reader follows.
    run->game->SetAnnouncer([](const platform::Text& words) {
        TellPageTheScreensWords(platform::ToBytes(words).c_str());
    });
    platform::SetClsColor(255, 255, 255);
    cadexa::DrawFirstFrameUnseen(*run->game);
    prepared = run;
    return 0;
}
