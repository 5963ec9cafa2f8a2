#pragma once
// The graphics window: one window at a time, double-buffered, opened through the installed
// WindowBackend (window_backend.h; the program's is chosen in services.h). Opening it installs
// the window's drawing backend and event pump and resets the drawing state to the window's
// size. The window stays hidden until its first Flip, which shows it with that frame already
// drawn, so it never shows an undrawn picture. Depth 0 opens a window whose Flip paces frames
// by the millisecond clock to the refresh rate; depth 32 switches the display to a full-screen
// mode of exactly the asked size, where Flip waits for the vertical blank. A frame that would
// draw the same picture as the one before may go undrawn where the window system keeps the
// back buffer across swaps; it is still presented, so the pacing and the count of frames stay
// the same.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct GraphicsResult {
    bool ok = false;
    std::string error; // why the window could not be opened; empty when it is open
};

// The smallest window, in the window system's units, that a window opens at or can be resized
// to; 1 x 1 until set. Set before opening.
struct MinimumSize {
    int width = 1;
    int height = 1;
};
void SetMinimumWindowSize(MinimumSize size);
MinimumSize MinimumWindowSize();

// `flags` is accepted for the callers' sake; the window always has a back buffer. In full
// screen (depth 32) a width or height of 0 or less asks for the desktop's own size.
GraphicsResult OpenGraphics(int width, int height, int depth = 0, int rate = 60, int flags = 0);
// Closes the window if one is open; drawing and polling then go nowhere until the next open.
void CloseGraphics();
bool GraphicsOpen();

void SetClsColor(int red, int green, int blue);
// Fills the whole back buffer with the clear colour.
void Cls();
// Shows the back buffer, then waits as the window's pacing asks. The first Flip also shows the
// window itself (and, in full screen, centres the pointer in it).
void Flip();
// What is drawn to: the window, in the window system's units, or in full screen at a size the
// display has no mode for, the largest centred part of the display of the asked shape.
// GraphicsWidth and GraphicsHeight (draw.h) tell its size; GraphicsPixelRatio the display pixels
// each unit is drawn in, which on a display of high pixel density are more than one. They change
// when the window is resized or moved, as the pump takes in the window system's news, and the
// pointer is given in the same units.

// Draws what was drawn since the last Flip into the back buffer of the still hidden window and
// waits until the renderer is done, so that shaders are compiled and textures uploaded before
// the first frame is presented. Nothing is presented; the next frame is drawn in full.
void DrawUnseen();

// RGBA bytes of the back buffer (top row first) as drawn so far, in the display's pixels
// (GraphicsWidth() x GraphicsPixelRatio() of them across); empty with no window.
std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

} // namespace platform
