/*
 * Routes the public window calls to the installed WindowBackend, keeping its state in one Window
 * record reached through Current. OpenGraphics closes any earlier window, checks its arguments,
 * opens the backend, then hooks its drawing backend and event pump into the drawing and input
 * layers; CloseGraphics unhooks them before closing the backend. The frame calls do nothing while
 * no window is open.
 */
#include "platform/window/window.h"

#include "platform/window/window_backend.h"

namespace platform {
namespace {

struct Window {
    WindowBackend* backend = nullptr;
    MinimumSize minimum;
    bool open = false;
    int clsRed = 0, clsGreen = 0, clsBlue = 0;
};

Window& Current() {
    static Window window;
    return window;
}

// The argument checks can use this too: CloseGraphics returns at once while `open` is still false.
GraphicsResult Failure(std::string cause) {
    CloseGraphics();
    return GraphicsResult{false, std::move(cause)};
}

} // namespace

void SetWindowBackend(WindowBackend* backend) {
    // Must come before the pointer changes, because CloseGraphics reaches the old window through
    // it.
    CloseGraphics();
    Current().backend = backend;
}

WindowBackend* GetWindowBackend() {
    return Current().backend;
}

void SetMinimumWindowSize(MinimumSize size) {
    Current().minimum = size;
}

MinimumSize MinimumWindowSize() {
    return Current().minimum;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

GraphicsResult OpenGraphics(int width, int height, int depth, int rate, int /*flags*/) {
    CloseGraphics();
    // In full screen a size of 0 or less means the desktop's own.
    const bool desktopSize = depth != 0 && (width <= 0 || height <= 0);
    // A size of 0x600 is refused here at depth 0; at depth 32 both sides become 0 below, so the
    // 600 is dropped too.
    if (depth == 0 && (width <= 0 || height <= 0))
        return Failure("the window size " + SizeText(width, height) + " is not positive");
    if (depth != 0 && depth != 32)
        return Failure("the colour depth " + std::to_string(depth) + " is not 0 or 32");
    Window& w = Current();
    if (!w.backend) return Failure("no window system is installed");
    std::string error;
    // Marked open first, so that closing after a failure tidies what the backend made.
    w.open = true;
    if (desktopSize) width = height = 0;
    if (!w.backend->Open(width, height, depth != 0, rate, error)) return Failure(error);
    SetDrawBackend(w.backend->Drawing());
    SetEventPump(w.backend->Events());
    // Read back after Open, since the size drawn may differ from the one asked for, as with 0 x 0.
    const UnitSize drawn = w.backend->DrawnSize();
    ResetDrawState(drawn.width, drawn.height, w.backend->PixelRatio());
    return GraphicsResult{true, {}};
}

void CloseGraphics() {
    Window& w = Current();
    if (!w.open) return;
    w.open = false;
    // Unhooked while the backend can still name them, and only if still this window's own: another
    // one installed since stays.
    if (GetDrawBackend() == w.backend->Drawing()) SetDrawBackend(nullptr);
    if (GetEventPump() == w.backend->Events()) SetEventPump(nullptr);
    w.backend->Close();
}

bool GraphicsOpen() {
    return Current().open;
}

void SetClsColor(int red, int green, int blue) {
    Window& w = Current();
    w.clsRed = red;
    w.clsGreen = green;
    w.clsBlue = blue;
}

void Cls() {
    Window& w = Current();
    if (w.open) w.backend->Clear(w.clsRed, w.clsGreen, w.clsBlue);
}

void Flip() {
    Window& w = Current();
    if (w.open) w.backend->Flip();
}

void DrawUnseen() {
    Window& w = Current();
    if (w.open) w.backend->DrawUnseen();
}

std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) {
    Window& w = Current();
    return w.open ? w.backend->ReadPixels(x, y, width, height) : std::vector<uint8_t>{};
}

} // namespace platform
