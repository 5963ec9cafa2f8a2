#pragma once
// One run of the built game as a player would meet it: a fresh folder holding a copy of the
// executable and its Sound folder (so the run's settings file is its own), started on a display
// with the disk audio driver writing what it plays to a file, and looked at and typed into
// through xwd and xdotool. Every wait polls with a generous timeout, since the machine may be
// busy with other tests.
#include "child_process.h"
#include "support/xwd_image.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using testing_support::Rgb;
using testing_support::XwdImage;

class GameSession {
  public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // An environment variable for the game, set before Launch; on top of those Launch sets.
    void AddEnvironment(const std::string& name, const std::string& value);
    void WriteSettings(const std::string& text) const;
    std::string ReadFile(const std::string& name) const;

    // Starts the game on the display with the arguments, with files no larger than
    // `fileSizeLimit` bytes when one is given; false if it could not be started.
    bool Launch(const std::string& display, const std::vector<std::string>& arguments = {},
                std::optional<rlim_t> fileSizeLimit = std::nullopt);
    ChildProcess& Process() { return *process_; }
    std::string Stdout() const { return ReadFile("stdout.txt"); }
    std::string Stderr() const { return ReadFile("stderr.txt"); }

    // Polls for the game's window, found by its title; false when none appeared in time. A game
    // shown by a nested compositor is seen in that compositor's window, which the xdotool
    // search words given find instead.
    static constexpr const char* GAME_WINDOW = "--name '^Cadexa$'";
    bool FindWindow(std::chrono::milliseconds timeout, const std::string& search = GAME_WINDOW);
    // The window found by FindWindow, as the X server numbers it.
    const std::string& WindowId() const { return window_; }
    // The same, but only once the window is mapped (can be seen), polling as often as it can.
    bool FindVisibleWindow(std::chrono::milliseconds timeout);
    // Whether a screenshot shows a drawn frame: the right panel is white only once drawn. The
    // point looked at is placed for the screenshot's size, which may be a multiple of 500 x 400.
    static bool Drawn(const XwdImage& image);
    // The window's content now; nullopt when xwd failed.
    std::optional<XwdImage> Screenshot() const;
    // Polls screenshots until one shows a drawn frame (none can be taken before the window shows).
    std::optional<XwdImage> WaitForFirstFrame(std::chrono::milliseconds timeout) const;
    // Gives the window the keyboard and rests the pointer where it touches no gadget.
    void Focus() const;
    // xdotool words such as "key 3 period 1" or "keydown Escape", sent to the display.
    void Xdotool(const std::string& words) const;
    // The bytes the disk audio driver has written so far.
    std::string Audio() const { return ReadFile("out.raw"); }

  private:
    std::filesystem::path folder_;
    std::string display_;
    std::string window_;
    Environment environment_;
    std::unique_ptr<ChildProcess> process_;
};

} // namespace e2e
