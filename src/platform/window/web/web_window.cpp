#include "platform/window/web/web_window.h"

#include "platform/app/app.h"
#include "platform/graphics/gl/gl_backend.h"
#include "platform/input/sdl/sdl_event_pump.h"

#include <SDL.h>
#include <memory>

namespace platform {
namespace {

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

class WebWindow : public WindowBackend {
  public:
    WebWindow() = default;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;
    ~WebWindow() override {
        Close();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(int width, int height, bool fullScreen, int rate, std::string& error) override;
    // The canvas keeps the size it opened at, until the page feeds it another.
    PixelSize DrawnSize() const override { return size_; }
    void Close() override;
    DrawBackend* Drawing() override { return backend_.get(); }
    EventPump* Events() override { return &pump_; }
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
    bool videoStarted_ = false;
    PixelSize size_;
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
    window_ = SDL_CreateWindow(AppTitle().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_OPENGL);
    if (!window_) {
        error = SdlError("the canvas cannot be used");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SdlError("no WebGL 2 context");
        return false;
    }
    backend_ = GlBackend::Create(width, height, error);
    size_ = {width, height};
    return backend_ != nullptr;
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
