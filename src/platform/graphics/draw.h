#pragma once
// The 2D drawing layer: one process-wide drawing state and the primitives that draw with it.
// The state is kept exactly as set (colour channels and alpha unclamped) and is clamped only
// when a primitive is handed to the backend. Which backend draws is installed from outside: the
// open window's (GL in the game, services.h), a RecordingBackend (graphics/testing) in tests.
// No GL call lives here. The default font is loaded only when a text is drawn or measured with
// no font selected.
#include "platform/font/font.h"
#include "platform/image/image.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>

namespace platform {

enum class BlendMode {
    Mask,  // no blending: a pixel whose final alpha is below 0.5 is not drawn, others are opaque
    Alpha, // source alpha, one minus source alpha
};

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Viewport&) const = default;
};

// A size in window units.
struct UnitSize {
    int width = 0;
    int height = 0;
};

struct DrawState {
    int red = 255;
    int green = 255;
    int blue = 255;
    float alpha = 1.0f;
    BlendMode blend = BlendMode::Mask;
    float scaleX = 1.0f; // a negative factor mirrors
    float scaleY = 1.0f;
    float lineWidth = 1.0f;
    Viewport viewport;    // clip rectangle in window units; the origin does not move it
    float originX = 0.0f; // added to every drawing position
    float originY = 0.0f;
    std::shared_ptr<ImageFont> font; // null selects the default font

    bool operator==(const DrawState&) const = default;

    // The colour and alpha a primitive is drawn with: channels to 0..255, alpha to 0..1.
    int ClampedRed() const;
    int ClampedGreen() const;
    int ClampedBlue() const;
    float ClampedAlpha() const;
};

class DrawBackend {
  public:
    virtual ~DrawBackend() = default;
    // Positions are as the caller gave them; the backend applies origin, scale and handle.
    virtual void DrawImage(const Image& image, float x, float y, const DrawState& state) = 0;
    virtual void DrawRect(float x, float y, float width, float height, const DrawState& state) = 0;
    virtual void DrawOval(float x, float y, float width, float height, const DrawState& state) = 0;
    // Both end points are drawn.
    virtual void DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) = 0;
    // (x, y) is the text's top-left corner; state.font is the font, never null here.
    virtual void DrawText(TextView text, float x, float y, const DrawState& state) = 0;

    // Hints that these glyphs and this image are about to be drawn, so that a backend which
    // must prepare them can do so ahead of the frame that first shows them.
    virtual void PrepareText(const ImageFont& /*font*/, TextView /*text*/) {}
    virtual void PrepareImage(const Image& /*image*/) {}
};

// Installs the backend that primitives go to (nullptr drops them). Caller keeps ownership.
void SetDrawBackend(DrawBackend* backend);
DrawBackend* GetDrawBackend();

// Sets the initial state for a drawing surface of this size in window units, shown at
// `pixelRatio` display pixels a unit: colour 255, 255, 255, alpha 1, mask blending, scale 1, 1,
// line width 1, viewport the whole surface, origin 0, 0, the default font (selected, not yet
// loaded).
void ResetDrawState(int width, int height, float pixelRatio = 1.0f);
// The drawing surface has a new size or pixel ratio (the window was resized, or moved to a
// display of another pixel density): a clip rectangle that covered the whole surface covers the
// new whole. The rest of the state is kept.
void ResizeDrawSurface(int width, int height, float pixelRatio = 1.0f);
const DrawState& CurrentDrawState();
// Everything drawn is given in window units, and so is the pointer; the backend draws each unit
// in GraphicsPixelRatio() display pixels (2 on a Wayland output of scale 2, a browser's
// devicePixelRatio), so the picture is the same at any density, only sharper.
int GraphicsWidth();
int GraphicsHeight();
float GraphicsPixelRatio();

void SetColor(int red, int green, int blue);
void GetColor(int& red, int& green, int& blue);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(BlendMode mode);
BlendMode GetBlend();
void SetScale(float x, float y);
void GetScale(float& x, float& y);
void SetLineWidth(float width);
float GetLineWidth();
void SetViewport(int x, int y, int width, int height);
Viewport GetViewport();
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
// nullptr selects the default font.
void SetImageFont(std::shared_ptr<ImageFont> font);
std::shared_ptr<ImageFont> GetImageFont();

void DrawImage(const Image& image, float x, float y);
void DrawRect(float x, float y, float width, float height);
void DrawOval(float x, float y, float width, float height);
void DrawLine(float x1, float y1, float x2, float y2);
void DrawText(TextView text, float x, float y);

// Lets the backend prepare the glyphs of the text in the current font, and the image, before a
// frame first draws them.
void PrepareText(TextView text);
void PrepareImage(const Image& image);

// Measured in the current font, without the scale.
int TextWidth(TextView text);
int TextHeight(TextView text);

} // namespace platform
