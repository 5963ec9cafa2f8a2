#include "platform/window/sdl/sdl_window.h"

#include "platform/app/app.h"
#include "platform/clock/clock.h"
#include "platform/graphics/gl/gl_backend.h"
#include "platform/input/sdl/sdl_event_pump.h"
#include "platform/window/frame_pacing.h"
#include "platform/window/sdl/kept_back_buffer.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace platform {
namespace {

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// The display's mode of exactly this size, at the rate if it has one, else at its first rate.
bool FindFullScreenMode(int width, int height, int rate, SDL_DisplayMode& found) {
    bool any = false;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w != width || mode.h != height) continue;
        if (!any || mode.refresh_rate == rate) found = mode;
        any = true;
    }
    return any;
}

// Without a display SDL falls back to drivers that draw nowhere; a game nobody sees is no window.
bool ShowsOnScreen(const char* driver) {
    std::string name = driver ? driver : "";
    return name != "offscreen" && name != "dummy";
}

void ApplyAppIcon(SDL_Window* window) {
    const std::shared_ptr<Image>& icon = AppIcon();
    if (!icon) return;
    // SDL copies the pixels into the window's property, so the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon->Pixels().data()), icon->Width(), icon->Height(), 32,
        icon->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The largest rectangle of the asked shape that the drawable holds, centred in it; the whole
// drawable when no shape is asked.
Viewport Letterbox(int drawableWidth, int drawableHeight, int askedWidth, int askedHeight) {
    if (askedWidth <= 0 || askedHeight <= 0) return Viewport{0, 0, drawableWidth, drawableHeight};
    const int64_t byWidth = int64_t{drawableWidth} * askedHeight;
    const int64_t byHeight = int64_t{drawableHeight} * askedWidth;
    int width = drawableWidth, height = drawableHeight;
    if (byWidth > byHeight)
        width = static_cast<int>(byHeight / askedHeight);
    else
        height = static_cast<int>(byWidth / askedWidth);
    return Viewport{(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

class SdlWindow final : public WindowBackend, private EventPump {
  public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    // The program ends with the window still open.
    ~SdlWindow() override {
        Close();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(int width, int height, bool fullScreen, int rate, std::string& error) override;
    void Close() override;
    UnitSize DrawnSize() const override { return units_; }
    float PixelRatio() const override { return pixelRatio_; }
    DrawBackend* Drawing() override { return backend_.get(); }
    EventPump* Events() override { return this; }
    void Clear(int red, int green, int blue) override {
        if (backend_) backend_->Clear(red, green, blue);
    }
    void Flip() override;
    void DrawUnseen() override {
        if (backend_) backend_->DrawUnseen();
    }
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) override {
        return backend_ ? backend_->ReadPixels(x, y, width, height) : std::vector<uint8_t>{};
    }
    void ShowAppLook() override;

  private:
    // The window's events, then its size looked at again when the window system said anything
    // about the window.
    void Pump() override;
    bool CreateWindowAndContext(int width, int height, Uint32 flags, std::string& error);
    // Where the picture goes in the drawable, at the size the drawable has now.
    Viewport ContentNow() const;
    void FollowDrawableSize();
    // Sets the largest window that the display and the drawing can hold, once the context is
    // there to say how large it can draw.
    void SetMaximumSize();
    void Show();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlBackend> backend_;
    SdlEventPump pump_;
    FramePacer pacer_;
    bool paced_ = false;
    bool fullScreen_ = false;
    bool shown_ = false;
    bool keepsBackBuffer_ = false;
    // A full-screen picture of a size the display has no mode for keeps that shape.
    int letterboxWidth_ = 0;
    int letterboxHeight_ = 0;
    Viewport content_; // in the drawable's pixels
    UnitSize units_;   // the content's size in window units
    float pixelRatio_ = 1.0f;
    // The largest window, in the window system's units; 0 for no largest (full screen).
    int maximumWidth_ = 0;
    int maximumHeight_ = 0;
};

// The display's size times two: a window can be dragged partly off it, and a window any larger
// is a script's mistake that would have the drawing allocate gigabytes. Itself when unknown.
struct WindowSize {
    int width;
    int height;
};

WindowSize TwiceTheDisplay(WindowSize size) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
        return size;
    return {std::min(size.width, 2 * desktop.w), std::min(size.height, 2 * desktop.h)};
}

bool SdlWindow::CreateWindowAndContext(int width, int height, Uint32 flags, std::string& error) {
    for (const char* egl : {"1", "0"}) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl);
        window_ = SDL_CreateWindow(
            AppTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | flags);
        if (!window_) {
            error = SdlError("the window cannot be made");
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) return true;
        error = SdlError("no OpenGL 3.3 context");
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    return false;
}

bool SdlWindow::Open(int width, int height, bool fullScreen, int rate, std::string& error) {
    if (!videoStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SdlError("no display");
            return false;
        }
        if (!ShowsOnScreen(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = "no display: SDL found only its off-screen video driver";
            return false;
        }
        videoStarted_ = true;
    }
    // Full screen switches to a mode of the asked size where the display has one; else it
    // takes the desktop as it is, and a size asked for is kept as the picture's shape.
    SDL_DisplayMode mode{};
    const bool ownMode =
        fullScreen && width > 0 && height > 0 && FindFullScreenMode(width, height, rate, mode);
    letterboxWidth_ = fullScreen && !ownMode ? width : 0;
    letterboxHeight_ = fullScreen && !ownMode ? height : 0;
    if (fullScreen && !ownMode) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
            error = SdlError("the desktop's size is unknown");
            return false;
        }
        width = desktop.w;
        height = desktop.h;
    }
    const MinimumSize minimum = MinimumWindowSize();
    if (!fullScreen) {
        const WindowSize opened = TwiceTheDisplay({width, height});
        width = std::max(opened.width, minimum.width);
        height = std::max(opened.height, minimum.height);
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    if (!CreateWindowAndContext(width, height, fullScreen ? 0 : SDL_WINDOW_RESIZABLE, error))
        return false;
    ApplyAppIcon(window_);
    if (!fullScreen) SDL_SetWindowMinimumSize(window_, minimum.width, minimum.height);
    maximumWidth_ = maximumHeight_ = 0;
    if (!fullScreen) SetMaximumSize();
    if (ownMode && SDL_SetWindowDisplayMode(window_, &mode) != 0) {
        error = SdlError("full screen " + SizeText(width, height) + " cannot be set");
        return false;
    }
    if (fullScreen &&
        SDL_SetWindowFullscreen(window_, ownMode ? SDL_WINDOW_FULLSCREEN
                                                 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error = SdlError("full screen " + SizeText(width, height) + " cannot be set");
        return false;
    }
    const Viewport content = ContentNow();
    backend_ = GlBackend::Create(content.width, content.height, error);
    if (!backend_) return false;
    // Tells the backend where in the drawable the picture lies.
    content_ = Viewport{};
    units_ = UnitSize{};
    FollowDrawableSize();

    // Full screen waits for the vertical blank; a window, or a driver that will not wait,
    // is paced by the clock.
    bool vsync = fullScreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    paced_ = !vsync;
    pacer_.Start(Millisecs(), rate);
    fullScreen_ = fullScreen;
    shown_ = false;
    keepsBackBuffer_ = KeepBackBufferAcrossSwaps();
    return true;
}

Viewport SdlWindow::ContentNow() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return Letterbox(width, height, letterboxWidth_, letterboxHeight_);
}

void SdlWindow::SetMaximumSize() {
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const GlBackend::Largest largest = GlBackend::LargestDrawable();
    // In window units: a display of high pixel density has more drawable pixels than units.
    const int64_t drawnWidth = windowWidth > 0 && drawableWidth > windowWidth
                                   ? int64_t{largest.width} * windowWidth / drawableWidth
                                   : largest.width;
    const int64_t drawnHeight = windowHeight > 0 && drawableHeight > windowHeight
                                    ? int64_t{largest.height} * windowHeight / drawableHeight
                                    : largest.height;
    const MinimumSize minimum = MinimumWindowSize();
    const WindowSize maximum =
        TwiceTheDisplay({static_cast<int>(std::max<int64_t>(drawnWidth, minimum.width)),
                         static_cast<int>(std::max<int64_t>(drawnHeight, minimum.height))});
    maximumWidth_ = std::max(maximum.width, minimum.width);
    maximumHeight_ = std::max(maximum.height, minimum.height);
    // SDL also brings a larger window down to it.
    SDL_SetWindowMaximumSize(window_, maximumWidth_, maximumHeight_);
}

void SdlWindow::FollowDrawableSize() {
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // A window manager keeps to the largest size; a request straight to the X server need not,
    // so a window resized past it is brought back before anything is drawn at that size.
    if (maximumWidth_ > 0 && (windowWidth > maximumWidth_ || windowHeight > maximumHeight_)) {
        SDL_SetWindowSize(window_, std::min(windowWidth, maximumWidth_),
                          std::min(windowHeight, maximumHeight_));
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    }
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    if (windowWidth <= 0 || windowHeight <= 0) return;
    // The drawable has as many pixels a unit as the display has (a Wayland output's scale).
    const double perUnitX = static_cast<double>(drawableWidth) / windowWidth;
    const double perUnitY = static_cast<double>(drawableHeight) / windowHeight;
    const Viewport now =
        Letterbox(drawableWidth, drawableHeight, letterboxWidth_, letterboxHeight_);
    const UnitSize units{static_cast<int>(std::lround(now.width / perUnitX)),
                         static_cast<int>(std::lround(now.height / perUnitY))};
    if ((now != content_ || units.width != units_.width || units.height != units_.height) &&
        units.width > 0 && units.height > 0) {
        content_ = now;
        units_ = units;
        pixelRatio_ = static_cast<float>(perUnitY);
        backend_->Resize(drawableWidth, drawableHeight, content_, units_);
        ResizeDrawSurface(units_.width, units_.height, pixelRatio_);
    }
    // The pointer comes in window units, like the picture: only the bars beside it are taken off.
    pump_.SetPointerMapping({static_cast<int32_t>(std::lround(content_.x / perUnitX)),
                             static_cast<int32_t>(std::lround(content_.y / perUnitY))});
}

void SdlWindow::Pump() {
    pump_.Pump();
    if (backend_ && pump_.TakeWindowEvent()) FollowDrawableSize();
}

void SdlWindow::Close() {
    // The backend frees its GL objects, so it goes while its context is still there.
    backend_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void SdlWindow::Show() {
    // The first frame has to be in the back buffer before the window appears.
    backend_->Finish();
    SDL_ShowWindow(window_);
    if (fullScreen_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        SDL_WarpMouseInWindow(window_, width / 2, height / 2);
    }
    shown_ = true;
}

void SdlWindow::Flip() {
    if (!backend_) return;
    // Exposing or resizing the window may spoil what the back buffer held.
    const bool windowChanged = pump_.TakeWindowChanged();
    backend_->EndFrame(keepsBackBuffer_ && !windowChanged);
    if (!shown_) Show();
    SDL_GL_SwapWindow(window_);
    if (!paced_) return;
    int32_t sleep = pacer_.NextSleep(Millisecs());
    // SDL_Delay does not pump events: what arrives meanwhile waits for the next pump.
    if (sleep > 0) SDL_Delay(static_cast<Uint32>(sleep));
}

void SdlWindow::ShowAppLook() {
    if (!window_) return;
    SDL_SetWindowTitle(window_, AppTitle().c_str());
    ApplyAppIcon(window_);
}

} // namespace

WindowBackend& SdlWindowBackend() {
    static SdlWindow window;
    return window;
}

} // namespace platform
