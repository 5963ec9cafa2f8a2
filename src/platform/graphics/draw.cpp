#include "platform/graphics/draw.h"

#include <algorithm>

namespace platform {
namespace {

struct Surface {
    DrawBackend* backend = nullptr;
    DrawState state;
    int width = 0;
    int height = 0;
    float pixelRatio = 1.0f;
};

Surface& Current() {
    static Surface surface;
    return surface;
}

DrawState& State() {
    return Current().state;
}

const ImageFont& Font() {
    if (!State().font) State().font = DefaultFont();
    return *State().font;
}

} // namespace

int DrawState::ClampedRed() const {
    return std::clamp(red, 0, 255);
}
int DrawState::ClampedGreen() const {
    return std::clamp(green, 0, 255);
}
int DrawState::ClampedBlue() const {
    return std::clamp(blue, 0, 255);
}
float DrawState::ClampedAlpha() const {
    return std::clamp(alpha, 0.0f, 1.0f);
}

void SetDrawBackend(DrawBackend* backend) {
    Current().backend = backend;
}
DrawBackend* GetDrawBackend() {
    return Current().backend;
}

void ResetDrawState(int width, int height, float pixelRatio) {
    Surface& s = Current();
    s.width = width;
    s.height = height;
    s.pixelRatio = pixelRatio;
    s.state = DrawState{};
    s.state.viewport = Viewport{0, 0, width, height};
    RegisterDefaultFontFile();
}

void ResizeDrawSurface(int width, int height, float pixelRatio) {
    Surface& s = Current();
    if (s.state.viewport == Viewport{0, 0, s.width, s.height})
        s.state.viewport = Viewport{0, 0, width, height};
    s.width = width;
    s.height = height;
    s.pixelRatio = pixelRatio;
}

const DrawState& CurrentDrawState() {
    return State();
}
int GraphicsWidth() {
    return Current().width;
}
int GraphicsHeight() {
    return Current().height;
}
float GraphicsPixelRatio() {
    return Current().pixelRatio;
}

void SetColor(int red, int green, int blue) {
    State().red = red;
    State().green = green;
    State().blue = blue;
}

void GetColor(int& red, int& green, int& blue) {
    red = State().red;
    green = State().green;
    blue = State().blue;
}

void SetAlpha(float alpha) {
    State().alpha = alpha;
}
float GetAlpha() {
    return State().alpha;
}
void SetBlend(BlendMode mode) {
    State().blend = mode;
}
BlendMode GetBlend() {
    return State().blend;
}

void SetScale(float x, float y) {
    State().scaleX = x;
    State().scaleY = y;
}

void GetScale(float& x, float& y) {
    x = State().scaleX;
    y = State().scaleY;
}

void SetLineWidth(float width) {
    State().lineWidth = width;
}
float GetLineWidth() {
    return State().lineWidth;
}
void SetViewport(int x, int y, int width, int height) {
    State().viewport = {x, y, width, height};
}
Viewport GetViewport() {
    return State().viewport;
}

void SetOrigin(float x, float y) {
    State().originX = x;
    State().originY = y;
}

void GetOrigin(float& x, float& y) {
    x = State().originX;
    y = State().originY;
}

void SetImageFont(std::shared_ptr<ImageFont> font) {
    State().font = std::move(font);
}

std::shared_ptr<ImageFont> GetImageFont() {
    Font();
    return State().font;
}

void DrawImage(const Image& image, float x, float y) {
    if (DrawBackend* b = Current().backend) b->DrawImage(image, x, y, State());
}

void DrawRect(float x, float y, float width, float height) {
    if (DrawBackend* b = Current().backend) b->DrawRect(x, y, width, height, State());
}

void DrawOval(float x, float y, float width, float height) {
    if (DrawBackend* b = Current().backend) b->DrawOval(x, y, width, height, State());
}

void DrawLine(float x1, float y1, float x2, float y2) {
    if (DrawBackend* b = Current().backend) b->DrawLine(x1, y1, x2, y2, State());
}

void DrawText(TextView text, float x, float y) {
    Font();
    if (DrawBackend* b = Current().backend) b->DrawText(text, x, y, State());
}

void PrepareText(TextView text) {
    const ImageFont& font = Font();
    if (DrawBackend* b = Current().backend) b->PrepareText(font, text);
}

void PrepareImage(const Image& image) {
    if (DrawBackend* b = Current().backend) b->PrepareImage(image);
}

int TextWidth(TextView text) {
    return Font().TextWidth(text);
}
int TextHeight(TextView) {
    return Font().LineHeight();
}

} // namespace platform
