#include "platform/graphics.h"

#include "platform/app.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/frame_pacing.h"
#include "platform/gl_backend.h"
#include "platform/input.h"
#include "platform/kept_back_buffer.h"
#include "platform/sdl_event_pump.h"

#include <SDL.h>
#include <memory>

namespace platform {
namespace {

struct Window {
    ~Window();
    void Close();

    // SDL's video stays up from the first open to the end of the program: started again after
    // a close, it now and then misses the X display and settles for its off-screen driver.
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlBackend> backend;
    SdlEventPump pump;
    FramePacer pacer;
    bool paced = false;
    bool fullScreen = false;
    bool shown = false;
    bool keepsBackBuffer = false;
    int clsRed = 0, clsGreen = 0, clsBlue = 0;
};

Window& Current() {
    static Window window;
    return window;
}

GraphicsResult Failure(std::string cause) {
    CloseGraphics();
    return GraphicsResult{false, std::move(cause)};
}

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

std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Hidden: the first Flip shows it. EGL is asked for first, since only an EGL surface can
// promise to keep its back buffer across swaps; where SDL cannot give one, GLX is used.
bool CreateWindowAndContext(Window& w, int width, int height, std::string& error) {
    for (const char* egl : {"1", "0"}) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl);
        w.window =
            SDL_CreateWindow(AppTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!w.window) {
            error = SdlError("the window cannot be made");
            continue;
        }
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) return true;
        error = SdlError("no OpenGL 3.3 context");
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    return false;
}

void Show(Window& w) {
    // The first frame has to be in the back buffer before the window appears.
    w.backend->Finish();
    SDL_ShowWindow(w.window);
    if (w.fullScreen) {
        int width = 0, height = 0;
        SDL_GetWindowSize(w.window, &width, &height);
        SDL_WarpMouseInWindow(w.window, width / 2, height / 2);
    }
    w.shown = true;
}

} // namespace

GraphicsResult OpenGraphics(int width, int height, int depth, int rate, int /*flags*/) {
    CloseGraphics();
    if (width <= 0 || height <= 0)
        return Failure("the window size " + Size(width, height) + " is not positive");
    if (depth != 0 && depth != 32)
        return Failure("the colour depth " + std::to_string(depth) + " is not 0 or 32");
    Window& w = Current();
    if (!w.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failure(SdlError("no display"));
        if (!ShowsOnScreen(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return Failure("no display: SDL found only its off-screen video driver");
        }
        w.videoStarted = true;
    }
    bool fullScreen = depth != 0;
    SDL_DisplayMode mode{};
    if (fullScreen && !FindFullScreenMode(width, height, rate, mode))
        return Failure("the display has no full-screen mode of " + Size(width, height));

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::string error;
    if (!CreateWindowAndContext(w, width, height, error)) return Failure(error);
    ApplyAppIcon(w.window);
    if (fullScreen) {
        if (SDL_SetWindowDisplayMode(w.window, &mode) != 0 ||
            SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN) != 0)
            return Failure(SdlError("full screen " + Size(width, height) + " cannot be set"));
    }
    w.backend = GlBackend::Create(width, height, error);
    if (!w.backend) return Failure(error);

    // Full screen waits for the vertical blank; a window, or a driver that will not wait,
    // is paced by the clock.
    bool vsync = fullScreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    w.paced = !vsync;
    w.pacer.Start(Millisecs(), rate);
    w.fullScreen = fullScreen;
    w.shown = false;
    w.keepsBackBuffer = KeepBackBufferAcrossSwaps();

    SetDrawBackend(w.backend.get());
    SetEventPump(&w.pump);
    ResetDrawState(width, height);
    return GraphicsResult{true, {}};
}

void Window::Close() {
    if (backend) {
        if (GetDrawBackend() == backend.get()) SetDrawBackend(nullptr);
        SetEventPump(nullptr);
    }
    // The backend frees its GL objects, so it goes while its context is still there.
    backend.reset();
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

// The program ends with the window still open.
Window::~Window() {
    Close();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CloseGraphics() {
    Current().Close();
}

bool GraphicsOpen() {
    return Current().backend != nullptr;
}

void SetClsColor(int red, int green, int blue) {
    Window& w = Current();
    w.clsRed = red;
    w.clsGreen = green;
    w.clsBlue = blue;
}

void Cls() {
    Window& w = Current();
    if (w.backend) w.backend->Clear(w.clsRed, w.clsGreen, w.clsBlue);
}

void Flip() {
    Window& w = Current();
    if (!w.backend) return;
    // Exposing or resizing the window may spoil what the back buffer held.
    const bool windowChanged = w.pump.TakeWindowChanged();
    w.backend->EndFrame(w.keepsBackBuffer && !windowChanged);
    if (!w.shown) Show(w);
    SDL_GL_SwapWindow(w.window);
    if (!w.paced) return;
    int32_t sleep = w.pacer.NextSleep(Millisecs());
    // SDL_Delay does not pump events: what arrives meanwhile waits for the next poll.
    if (sleep > 0) SDL_Delay(static_cast<Uint32>(sleep));
}

void DrawUnseen() {
    Window& w = Current();
    if (w.backend) w.backend->DrawUnseen();
}

std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) {
    Window& w = Current();
    return w.backend ? w.backend->ReadPixels(x, y, width, height) : std::vector<uint8_t>{};
}

} // namespace platform
