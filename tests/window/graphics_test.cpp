#include "platform/app/app.h"
#include "platform/graphics/draw.h"
#include "platform/image/image.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace platform;

class GraphicsWindow : public testing::Test {
  protected:
    void TearDown() override { CloseGraphics(); }
};

TEST_F(GraphicsWindow, RefusesWhatItCannotOpenWithTheCause) {
    struct Case {
        int width, height, depth;
        const char* cause;
    } cases[] = {
        {0, 400, 0, "size"},
        {500, -1, 0, "size"},
        {500, 400, 16, "depth"},
        {500, 400, 24, "depth"},
    };
    for (const Case& c : cases) {
        GraphicsResult result = OpenGraphics(c.width, c.height, c.depth, 60, 0);
        EXPECT_FALSE(result.ok) << c.width << "x" << c.height << " at depth " << c.depth;
        EXPECT_NE(result.error.find(c.cause), std::string::npos) << result.error;
        EXPECT_FALSE(GraphicsOpen());
        EXPECT_EQ(GetDrawBackend(), nullptr);
    }
}

// Exits 0 when opening fails for want of a display.
[[noreturn]] void OpenWithoutADisplay() {
    // What SDL falls back to when there is no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GraphicsResult result = OpenGraphics(500, 400, 0, 60, 0);
    bool refused = !result.ok && result.error.find("no display") != std::string::npos;
    std::exit(refused && !GraphicsOpen() ? 0 : 1);
}

TEST(GraphicsWithoutDisplay, RefusesToOpenWhereNothingIsShownOnScreen) {
    // A fresh process: one that has opened a window keeps SDL's video driver.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWithoutADisplay(), testing::ExitedWithCode(0), "");
}

TEST_F(GraphicsWindow, OpensAWindowOfTheAskedSizeWithTheAppTitle) {
    SetAppTitle("Cadexa window test");
    GraphicsResult result = OpenGraphics(320, 240);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(GraphicsWidth(), 320);
    EXPECT_EQ(GraphicsHeight(), 240);
    EXPECT_EQ(GetViewport(), (Viewport{0, 0, 320, 240}));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Cadexa window test");
    SetAppTitle("Renamed");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Renamed");
}

// Until the window system's news of the window's size has come in and been taken.
bool PumpUntilDrawnAt(int width, int height) {
    for (int wait = 0; wait < 500; ++wait) {
        PumpEvents();
        if (GraphicsWidth() == width && GraphicsHeight() == height) return true;
        SDL_Delay(10);
    }
    return false;
}

// Asked for by the settings, or resized straight through the X server by another client (a
// tiling script's mistake), a window past what the display and the drawing can hold would have
// the drawing allocate gigabytes: it is kept within twice the display and goes on drawing.
TEST_F(GraphicsWindow, IsNeverLargerThanTheDisplayAndTheDrawingCanHold) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    SetAppTitle("Cadexa largest window test");
    GraphicsResult result = OpenGraphics(30000, 30000);
    ASSERT_TRUE(result.ok) << result.error;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int largestWidth = 0, largestHeight = 0;
    SDL_GetWindowMaximumSize(window, &largestWidth, &largestHeight);
    EXPECT_GT(largestWidth, desktop.w / 2);
    EXPECT_GT(largestHeight, desktop.h / 2);
    EXPECT_LE(largestWidth, 2 * desktop.w);
    EXPECT_LE(largestHeight, 2 * desktop.h);
    EXPECT_EQ(GraphicsWidth(), largestWidth) << "opened at the largest size";
    EXPECT_EQ(GraphicsHeight(), largestHeight);
    Cls();
    Flip();

    const std::string resize = "xdotool search --name '^" + AppTitle() + "$' windowsize %@";
    ASSERT_EQ(std::system((resize + " 300 200").c_str()), 0);
    ASSERT_TRUE(PumpUntilDrawnAt(300, 200)) << "the window never became 300 x 200";
    ASSERT_EQ(std::system((resize + " 30000 30000").c_str()), 0);
    EXPECT_TRUE(PumpUntilDrawnAt(largestWidth, largestHeight))
        << GraphicsWidth() << " x " << GraphicsHeight();
    SetClsColor(0, 0, 255);
    Cls();
    const std::vector<uint8_t> corner = ReadPixels(largestWidth - 1, largestHeight - 1, 1, 1);
    EXPECT_EQ(corner, (std::vector<uint8_t>{0, 0, 255, 255}));
    Flip();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(GraphicsWindow, CanBeClosedAndOpenedAgainAndStillDrawsImages) {
    std::vector<uint8_t> red = {255, 0, 0, 255};
    auto image = std::make_shared<Image>(1, 1, red, IMAGE_DEFAULT_FLAGS);
    for (int round = 0; round < 2; ++round) {
        GraphicsResult opened = OpenGraphics(64, 48);
        ASSERT_TRUE(opened.ok) << "round " << round << ": " << opened.error;
        SetClsColor(0, 0, 0);
        Cls();
        DrawImage(*image, 10, 10);
        std::vector<uint8_t> pixel = ReadPixels(10, 10, 1, 1);
        ASSERT_EQ(pixel.size(), 4u);
        EXPECT_EQ(pixel[0], 255) << "round " << round;
        Flip();
        CloseGraphics();
    }
    EXPECT_TRUE(ReadPixels(0, 0, 1, 1).empty());
}

TEST_F(GraphicsWindow, FullScreenAtTheDisplaysSizeCentresThePointer) {
    // Video stays up from here on: quitting it would close the test's only connection to the
    // display, and a display server that starts afresh when its last client leaves (as Xvfb
    // does by default) may turn the window's connection away while it resets.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    // Away from the centre, where a display server that has just started puts it.
    ASSERT_EQ(SDL_WarpMouseGlobal(7, 9), 0) << SDL_GetError();

    GraphicsResult result = OpenGraphics(desktop.w, desktop.h, 32, 60, 0);
    ASSERT_TRUE(result.ok) << result.error;
    // The window appears, and the pointer with it, with the first frame.
    Cls();
    Flip();
    // Asked of the display server, which has made the move before it answers: no waiting for
    // the move to come back as an event.
    int x = -1, y = -1;
    SDL_GetGlobalMouseState(&x, &y);
    EXPECT_EQ(x, desktop.w / 2);
    EXPECT_EQ(y, desktop.h / 2);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The display has no mode of 640 x 480: the picture fills the desktop with that shape, centred,
// and is drawn at the desktop's own pixels. A size of 0 asks for the desktop's size.
TEST_F(GraphicsWindow, FullScreenAtASizeTheDisplayLacksFillsItKeepingTheShape) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    ASSERT_EQ(desktop.w, 1280);
    ASSERT_EQ(desktop.h, 1024);
    struct Case {
        int width, height;
        Viewport content; // in the desktop's pixels
    } cases[] = {
        {640, 480, {0, 32, 1280, 960}},
        {1000, 200, {0, 384, 1280, 256}},
        {0, 0, {0, 0, 1280, 1024}},
        {0, 768, {0, 0, 1280, 1024}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenGraphics(c.width, c.height, 32, 60, 0).ok);
        EXPECT_EQ(GraphicsWidth(), c.content.width) << c.width << "x" << c.height;
        EXPECT_EQ(GraphicsHeight(), c.content.height) << c.width << "x" << c.height;
        SetClsColor(0, 0, 255);
        Cls();
        SetColor(255, 0, 0);
        DrawRect(0, 0, static_cast<float>(GraphicsWidth()), static_cast<float>(GraphicsHeight()));
        // Window pixels are the picture's; the rows just outside it are the bars of the display.
        auto red = [](int x, int y) { return ReadPixels(x, y, 1, 1).at(0); };
        auto blue = [](int x, int y) { return ReadPixels(x, y, 1, 1).at(2); };
        const Viewport& v = c.content;
        const int middle = v.width / 2;
        EXPECT_EQ(red(middle, 0), 255) << c.width << "x" << c.height;
        EXPECT_EQ(red(middle, v.height - 1), 255) << c.width << "x" << c.height;
        if (v.y > 0) {
            EXPECT_EQ(blue(middle, -1), 255) << "the bar above, " << c.width << "x" << c.height;
            EXPECT_EQ(blue(middle, v.height), 255) << "the bar below";
        }
        Flip();
        CloseGraphics();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
