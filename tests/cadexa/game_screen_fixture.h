#pragma once
// For tests of the game screen: the offscreen stand-ins (recording drawing backend, manual clock,
// clean input), a recording audio output, the embedded files and the gadget hook, and the
// committed digit sounds found through the assets folder as the current directory. The screen is
// driven frame by frame; keys are typed and held through the real hook chain. A key press is
// observed as the digit it speaks, which every press does, whether typed or previewed.
#include "cadexa/cxgame.h"
#include "cadexa/startup.h"
#include "gui/gui.h"
#include "platform/audio/audio.h"
#include "platform/audio/testing/recording_audio_output.h"
#include "platform/input/input.h"
#include "support/offscreen.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadexa {

// A key pressed in some frame: the key index and the clock reading of that frame.
struct Press {
    int32_t key;
    int32_t time;
};

class GameScreen : public testing::Test {
  protected:
    GameScreen() {
        RegisterGameFiles();
        gui::StartGadgetInput();
        platform::SetAudioOutput(&audio);
        std::filesystem::current_path(CADEXA_ASSETS_DIR);
        OpenScreen(500, 400, 1000);
    }

    ~GameScreen() override {
        platform::SetAudioOutput(nullptr);
        std::filesystem::current_path(startFolder);
    }

    // A fresh offscreen surface; call before Start.
    void OpenScreen(int width, int height, int32_t startTime) {
        screen.reset();
        screen.emplace(width, height, startTime);
    }

    // Builds the screen as the program entry does after the window has opened.
    cxGame& Start(const platform::Text& sequence, int32_t start, float multiplier = 1.2f,
                  int32_t offset = 5) {
        game = std::make_shared<cxGame>();
        game->Init(sequence, start);
        game->SetVolume(1.0f);
        game->SetSpeedMulti(multiplier);
        game->SetX(offset);
        return *game;
    }

    platform::ManualClock& Clock() { return screen->clock; }
    int32_t Now() { return platform::Millisecs(); }
    std::vector<platform::DrawnPrimitive>& Drawn() { return screen->backend.primitives; }

    // One frame: the drawing of earlier frames is forgotten first.
    void Frame() {
        Drawn().clear();
        game->Run();
    }

    // Keys spoken since the last call, by key index (10 the point).
    std::vector<int32_t> Spoken() {
        std::vector<int32_t> keys;
        for (size_t i = heard; i < audio.played.size(); ++i) {
            const std::string& name = audio.played[i].sound->Name();
            keys.push_back(name.ends_with("point.ogg") ? 10 : name[name.size() - 5] - '0');
        }
        heard = audio.played.size();
        return keys;
    }

    // Runs a frame every millisecond, the first one now, until the preview hands over to the
    // player or `limit` frames have run; returns the keys pressed and when.
    std::vector<Press> RunPreview(int32_t limit = 10000) {
        std::vector<Press> presses;
        for (int32_t frame = 0; frame < limit; ++frame) {
            Frame();
            for (int32_t key : Spoken())
                presses.push_back({key, Now()});
            if (!game->View().preview.Running()) break;
            Clock().Advance(1);
        }
        return presses;
    }

    static std::vector<int32_t> KeysOf(const std::vector<Press>& presses) {
        std::vector<int32_t> keys;
        for (const Press& press : presses)
            keys.push_back(press.key);
        return keys;
    }

    static void Post(int32_t id, int32_t data, int32_t x = 0, int32_t y = 0) {
        platform::PostEvent(platform::Event::Create(id, nullptr, data, 0, x, y));
    }
    static void Type(int32_t code) {
        Post(platform::EVENT_KEYDOWN, code);
        Post(platform::EVENT_KEYUP, code);
    }
    // Types the characters as the digit row and the full stop.
    static void Type(const std::string& characters) {
        for (char c : characters)
            Type(c == '.' ? platform::KEY_PERIOD : platform::KEY_0 + (c - '0'));
    }

    platform::RecordingAudioOutput audio;
    std::optional<testing_support::Offscreen> screen;
    std::shared_ptr<cxGame> game;

  private:
    std::filesystem::path startFolder = std::filesystem::current_path();
    size_t heard = 0;
};

} // namespace cadexa
