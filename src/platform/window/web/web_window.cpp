#include "platform/window/web/web_window.h"

#include "platform/app/app.h"
#include "platform/graphics/gl/gl_backend.h"
#include "platform/input/sdl/sdl_event_pump.h"

#include <SDL.h>
#include <emscripten/html5.h>
#include <memory>

namespace platform {
namespace {

constexpr char CANVAS[] = "#canvas";

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// The canvas's drawing buffer, which SDL keeps at the page's size for it times the pixel ratio.
PixelSize CanvasSize() {
    PixelSize size;
    emscripten_get_canvas_element_size(CANVAS, &size.width, &size.height);
    return size;
}

class WebWindow final : public WindowBackend, private EventPump {
  public:
    WebWindow() = default;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;
    ~WebWindow() override {
        Close();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The size asked for is only where SDL starts: the page sizes the canvas.
    bool Open(int width, int height, bool fullScreen, int rate, std::string& error) override;
    UnitSize DrawnSize() const override { return units_; }
    float PixelRatio() const override { return pixelRatio_; }
    void Close() override;
    DrawBackend* Drawing() override { return backend_.get(); }
    EventPump* Events() override { return this; }
    void Clear(int red, int green, int blue) override {
        if (backend_) backend_->Clear(red, green, blue);
    }
    void Flip() override {
        if (backend_) backend_->EndFrameShownUntilRedrawn(pump_.TakeWindowChanged());
    }
    void DrawUnseen() override {
        if (backend_) backend_->DrawUnseen();
    }
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) override {
        return backend_ ? backend_->ReadPixels(x, y, width, height) : std::vector<uint8_t>{};
    }
    void ShowAppLook() override {
        if (window_) SDL_SetWindowTitle(window_, AppTitle().c_str());
    }

  private:
    // The canvas's events, then its size looked at again when the page was resized or its
    // pixel ratio changed (SDL resizes the drawing buffer itself before it says so).
    void Pump() override {
        pump_.Pump();
        if (backend_ && pump_.TakeWindowEvent()) FollowCanvasSize();
    }
    // Tells the backend and the drawing layer the canvas's size and its units, if they changed.
    void FollowCanvasSize();

    bool videoStarted_ = false;
    PixelSize size_; // the drawing buffer's
    UnitSize units_; // the page's pixels it covers
    float pixelRatio_ = 1.0f;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlBackend> backend_;
    SdlEventPump pump_;
};

bool WebWindow::Open(int width, int height, bool fullScreen, int /*rate*/, std::string& error) {
    if (fullScreen) {
        error = "the browser has no full-screen display mode of " + SizeText(width, height);
        return false;
    }
    if (!videoStarted_) {
        // Keys typed into the page's settings form are the form's, not the game's.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, CANVAS);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SdlError("no canvas");
            return false;
        }
        videoStarted_ = true;
    }
    // OpenGL ES 3.0 is what SDL asks the browser for as WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Resizable with the page's own size for the canvas, in device pixels.
    window_ = SDL_CreateWindow(AppTitle().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SdlError("the canvas cannot be used");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SdlError("no WebGL 2 context");
        return false;
    }
    const PixelSize canvas = CanvasSize();
    backend_ = GlBackend::Create(canvas.width, canvas.height, error);
    if (!backend_) return false;
    FollowCanvasSize();
    return true;
}

void WebWindow::FollowCanvasSize() {
    // SDL's window units, in which it gives the pointer too, are the page's pixels for the
    // canvas as it stood at SDL's last resize.
    const PixelSize now = CanvasSize();
    UnitSize units;
    SDL_GetWindowSize(window_, &units.width, &units.height);
    if (now.width <= 0 || now.height <= 0 || units.width <= 0 || units.height <= 0) return;
    if (now.width == size_.width && now.height == size_.height && units.width == units_.width &&
        units.height == units_.height)
        return;
    size_ = now;
    units_ = units;
    pixelRatio_ = static_cast<float>(now.height) / static_cast<float>(units.height);
    backend_->Resize(now.width, now.height, Viewport{0, 0, now.width, now.height}, units_);
    ResizeDrawSurface(units_.width, units_.height, pixelRatio_);
}

void WebWindow::Close() {
    // The backend frees its GL objects, so it goes while its context is still there.
    backend_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

} // namespace

WindowBackend& WebWindowBackend() {
    static WebWindow window;
    return window;
}

} // namespace platform
