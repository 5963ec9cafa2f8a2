// What reaches the screen when frames repeat or change: the window is looked at through xwd, so
// what is checked is the picture presented, whatever the back buffer holds.
#include "platform/font/font.h"
#include "window/gl_calls.h"
#include "window/window_fixture.h"

#include <SDL.h>
#include <memory>

namespace {

using namespace platform;
using window_testing::GlCalls;
using window_testing::Snapshot;

class Presenting : public window_testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        font = LoadImageFont("incbin::DejaVuSans.ttf", 16, FONT_SMOOTH);
        ASSERT_NE(font, nullptr);
        // The clear of the fixture is presented, and the window with it.
        Flip();
    }

    // A frame of solid shapes, an image and text, cleared first as the game's frames are;
    // `colour` is the first rectangle's.
    void DrawFrame(int red, int green, int blue) {
        SetClsColor(0, 0, 160);
        Cls();
        SetBlend(BlendMode::Alpha);
        SetColor(red, green, blue);
        DrawRect(10, 10, 40, 30);
        SetColor(255, 255, 255);
        SetAlpha(0.4f);
        SetViewport(20, 15, 60, 40);
        DrawOval(5, 5, 120, 60);
        SetViewport(0, 0, WIDTH, HEIGHT);
        SetAlpha(1.0f);
        DrawImage(*image, 150, 100);
        SetImageFont(font);
        SetColor(250, 250, 0);
        DrawText(u"Level: 12", 90, 60);
    }

    // Every pixel of the window as presented, next to the same frame drawn whole into the
    // back buffer.
    void ExpectShownAsDrawnWhole(const Snapshot& whole, const char* what) {
        const auto shown = window_testing::ShownOnScreen();
        ASSERT_TRUE(shown.has_value()) << what;
        int different = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const auto s = shown->At(x, y);
                const auto w = whole.At(x, y);
                if (s.r != w.red || s.g != w.green || s.b != w.blue) ++different;
            }
        EXPECT_EQ(different, 0) << what;
    }

    // The frame drawn whole: pixels read in the middle of a frame draw everything recorded.
    Snapshot DrawnWhole(int red, int green, int blue) {
        DrawFrame(red, green, blue);
        Snapshot whole = Shot();
        Flip();
        return whole;
    }

    std::shared_ptr<Image> image = std::make_shared<Image>(
        2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128},
        IMAGE_DEFAULT_FLAGS);
    std::shared_ptr<ImageFont> font;
};

TEST_F(Presenting, AFrameAfterAnotherLooksDrawnWholeThoughOnlyWhatChangedIsDrawn) {
    struct Case {
        const char* name;
        int before[3], after[3]; // the first rectangle's colour in the two frames
        bool drawn;
    } cases[] = {
        {"the same frame again is not drawn at all", {255, 0, 0}, {255, 0, 0}, false},
        {"a recoloured rectangle is drawn over its own box", {255, 0, 0}, {0, 255, 0}, true},
    };
    for (const Case& c : cases) {
        const Snapshot whole = DrawnWhole(c.after[0], c.after[1], c.after[2]);
        DrawFrame(c.before[0], c.before[1], c.before[2]);
        Flip();
        GlCalls calls;
        DrawFrame(c.after[0], c.after[1], c.after[2]);
        Flip();
        EXPECT_EQ(calls.Draws() > 0, c.drawn) << c.name;
        // A part is filled with the clear colour by a draw, never by clearing the window.
        EXPECT_EQ(calls.Clears(), 0) << c.name;
        ExpectShownAsDrawnWhole(whole, c.name);
    }
}

TEST_F(Presenting, AFrameChangedOverMostOfTheWindowIsClearedAndDrawnWhole) {
    DrawFrame(255, 0, 0);
    Flip();
    GlCalls calls;
    DrawFrame(255, 0, 0);
    SetColor(0, 0, 0);
    DrawRect(0, 0, WIDTH, HEIGHT * 0.6f);
    Flip();
    EXPECT_EQ(calls.Clears(), 1);
}

TEST_F(Presenting, AfterTheWindowIsExposedEvenAnUnchangedFrameIsDrawn) {
    DrawFrame(255, 0, 0);
    Flip();
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    PumpEvents(); // as the frame loop does before each frame
    GlCalls calls;
    DrawFrame(255, 0, 0);
    Flip();
    EXPECT_EQ(calls.Clears(), 1);
    EXPECT_GT(calls.Draws(), 0);
}

TEST_F(Presenting, AFrameThatDoesNotStartWithAClearIsAlwaysDrawnWhole) {
    DrawFrame(255, 0, 0);
    Flip();
    GlCalls calls;
    // Drawn over what the window holds: the same drawing again is no longer the same picture.
    SetBlend(BlendMode::Alpha);
    SetAlpha(0.5f);
    DrawRect(0, 0, 20, 20);
    Flip();
    EXPECT_EQ(calls.Draws(), 1);
    SetAlpha(0.5f);
    DrawRect(0, 0, 20, 20);
    Flip();
    EXPECT_EQ(calls.Draws(), 2);
}

} // namespace
