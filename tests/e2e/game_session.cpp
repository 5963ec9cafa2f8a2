/*
 * Runs the game in a temporary folder of its own and drives it from outside through shell
 * commands. The constructor fills the folder, Launch starts the copied executable there and
 * remembers the display, and the Find methods store the window id that Screenshot and Focus then
 * pass to xwd and xdotool. So settings and extra environment come before Launch, and a window
 * search comes before screenshots or focus. Output, errors and audio land in files in the same
 * folder and are read back from there.
 */
#include "game_session.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace e2e {
namespace {

// A pixel that only the right panel's white background covers in a drawn frame.
constexpr int BLANK_X = 340;
constexpr int BLANK_Y = 300;

} // namespace

bool GameSession::Drawn(const XwdImage& image) {
    // Integer division: a 1000 pixel wide image gives 2, so the pixel read is (680, 600). Widths
    // under 500 would give 0 and are raised to 1.
    const int scale = std::max(image.Width() / 500, 1);
    const Rgb p = image.At(BLANK_X * scale, BLANK_Y * scale);
    return p.r > 245 && p.g > 245 && p.b > 245;
}

GameSession::GameSession() {
    static std::atomic<unsigned> counter = 0;
    // The process id separates test processes running at once, and the counter separates sessions
    // within one process.
    folder_ = std::filesystem::temp_directory_path() /
              ("cadexa-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A folder left behind under a reused process id would make copy_file throw, since it does not
    // overwrite by default.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::filesystem::path exe = CADEXA_GAME_EXE;
    std::filesystem::copy_file(exe, folder_ / "cadexa");
    std::filesystem::copy(exe.parent_path() / "Sound", folder_ / "Sound",
                          std::filesystem::copy_options::recursive);
}

GameSession::~GameSession() {
    // Members outlive the destructor body, so the process object is dropped by hand before its
    // folder goes.
    process_.reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

void GameSession::WriteSettings(const std::string& text) const {
    std::ofstream(folder_ / "settings.ini", std::ios::binary) << text;
}

std::string GameSession::ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void GameSession::AddEnvironment(const std::string& name, const std::string& value) {
    environment_.emplace_back(name, value);
}

bool GameSession::Launch(const std::string& display, const std::vector<std::string>& arguments,
                         std::optional<rlim_t> fileSizeLimit) {
    display_ = display;
    std::vector<std::string> argv{(folder_ / "cadexa").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Environment environment{{"DISPLAY", display},
                            {"SDL_AUDIODRIVER", "disk"},
                            {"SDL_DISKAUDIOFILE", (folder_ / "out.raw").string()},
                            {"LIBGL_ALWAYS_SOFTWARE", "1"},
                            {"ASAN_OPTIONS", "detect_leaks=0"}};
    environment.insert(environment.end(), environment_.begin(), environment_.end());
    // Started from another folder: the game must find its files beside itself.
    process_ = std::make_unique<ChildProcess>(argv, std::filesystem::temp_directory_path(),
                                              environment, folder_ / "stdout.txt",
                                              folder_ / "stderr.txt", fileSizeLimit);
    return process_->Started();
}

namespace {

// The first window on the display that the xdotool search words find, or "".
std::string SearchWindow(const std::string& display, const std::string& search) {
    // The search words enter a shell command line as they stand, which is why GAME_WINDOW carries
    // its own quotes.
    std::istringstream ids(
        RunCommand("DISPLAY=" + display + " xdotool search " + search + " 2>/dev/null"));
    std::string id;
    // Takes the first id only; with no output, id stays empty.
    ids >> id;
    return id;
}

} // namespace

bool GameSession::FindWindow(std::chrono::milliseconds timeout, const std::string& search) {
    // Each try overwrites window_, so a search that finds nothing also clears an id found earlier.
    return PollUntil([&] { return !(window_ = SearchWindow(display_, search)).empty(); }, timeout,
                     std::chrono::milliseconds(50));
}

bool GameSession::FindVisibleWindow(std::chrono::milliseconds timeout) {
    return PollUntil(
        [this] {
            return !(window_ = SearchWindow(display_, std::string("--onlyvisible ") + GAME_WINDOW))
                        .empty();
        },
        timeout, std::chrono::milliseconds(1));
}

std::optional<XwdImage> GameSession::Screenshot() const {
    int status = 0;
    const std::string dump =
        RunCommand("DISPLAY=" + display_ + " xwd -silent -id " + window_ + " 2>/dev/null", &status);
    if (status != 0) return std::nullopt;
    return XwdImage::Parse(dump);
}

std::optional<XwdImage> GameSession::WaitForFirstFrame(std::chrono::milliseconds timeout) const {
    std::optional<XwdImage> shot;
    PollUntil(
        [&] {
            shot = Screenshot();
            return shot && Drawn(*shot);
        },
        timeout);
    // After a timeout, shot may still hold the last undrawn screenshot; dropping it means callers
    // get a drawn frame or nullopt.
    if (shot && !Drawn(*shot)) shot.reset();
    return shot;
}

void GameSession::Focus() const {
    // With --sync, xdotool waits until the window has the focus, so keys sent afterwards reach it.
    Xdotool("windowfocus --sync " + window_);
    Xdotool("mousemove --window " + window_ + " " + std::to_string(BLANK_X) + " " +
            std::to_string(BLANK_Y));
}

void GameSession::Xdotool(const std::string& words) const {
    RunCommand("DISPLAY=" + display_ + " xdotool " + words + " 2>/dev/null");
}

} // namespace e2e
