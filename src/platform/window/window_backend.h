#pragma once
// What a window system gives the graphics window (window.h): a window opened hidden, the
// drawing backend that draws into it and the event pump that brings its events, and the frame
// ends. The graphics window checks the arguments, installs the drawing backend and the pump
// while the window is open and keeps the clear colour; a backend does the rest. The program's
// backend is installed by services.h; without one no window opens. One window at a time.
#include "platform/graphics/draw.h"
#include "platform/input/input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PixelSize {
    int width = 0;
    int height = 0;
};

class WindowBackend {
  public:
    virtual ~WindowBackend() = default;
    // Opens a hidden window of the size: full screen at a display mode of that size (a size of
    // 0 x 0 is the desktop's own), or a resizable window paced to `rate` by the clock. The size
    // is in the window system's units; on a display of high pixel density the window is drawn
    // in that many more pixels. False with the cause in `error`; the caller then calls Close,
    // which tidies what was made.
    virtual bool Open(int width, int height, bool fullScreen, int rate, std::string& error) = 0;
    // What is drawn to, in window units: the window, or the part of the display a full-screen
    // picture fills. When it or the pixel ratio changes later the backend tells the drawing
    // layer (ResizeDrawSurface) as its event pump runs; the pointer is given in these units.
    virtual UnitSize DrawnSize() const = 0;
    // The display's pixels a window unit: 1, or more on a display of high pixel density.
    virtual float PixelRatio() const = 0;
    virtual void Close() = 0;
    // While open.
    virtual DrawBackend* Drawing() = 0;
    virtual EventPump* Events() = 0;
    // Fills the whole back buffer, whatever the clip rectangle.
    virtual void Clear(int red, int green, int blue) = 0;
    // Presents the frame (showing the window the first time), then waits as the pacing asks.
    virtual void Flip() = 0;
    // Draws the frame unseen and waits for the renderer; the next frame is drawn in full.
    virtual void DrawUnseen() = 0;
    virtual std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) = 0;
    // Shows the application's title and icon (app.h) on the open window, if one is open.
    virtual void ShowAppLook() = 0;
};

// Installs the backend windows open with, closing any open window first. Caller keeps
// ownership; nullptr leaves no window system.
void SetWindowBackend(WindowBackend* backend);
WindowBackend* GetWindowBackend();

// "WxH", as messages about a window's size write it.
std::string SizeText(int width, int height);

} // namespace platform
