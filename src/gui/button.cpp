#include "gui/button.h"

#include "aurel/advtext.h"
#include "platform/clock/clock.h"
#include "platform/graphics/draw.h"

#include <utility>

namespace gui {
namespace {

constexpr int32_t FLASH_MS = 300;

// 5/3 as the nearest single-precision value: the highlight's width is part of the look.
constexpr float HIGHLIGHT_WIDTH = 1.6666666f;

// Label centre; widened so that a button placed near the integer limits cannot overflow.
float Centre(int32_t start, int32_t size, int32_t down) {
    const int32_t half = size / 2;
    return static_cast<float>(int64_t{start} + half + down);
}

} // namespace

int32_t cxButton::Render() {
    _backcol->Set();
    if (GetMouseIn() == 1) Shade(_hovercol, 20)->Set();
    if (GetMouseDown() == 1) Shade(_downcol, 40)->Set();
    if (flashtime.Pending(platform::Millisecs())) _flashcol->Set();

    platform::SetBlend(platform::BlendMode::Alpha);
    // The block is opaque whatever alpha the colours carried.
    platform::SetAlpha(1.0f);
    const int32_t down = GetMouseDown();
    RenderBlock(static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(_w),
                static_cast<float>(_h), down);
    // The label is not clipped to the block.
    platform::SetViewport(0, 0, platform::GraphicsWidth(), platform::GraphicsHeight());

    _textcol->Set();
    if (_font) platform::SetImageFont(_font);
    aurel::DrawTextCentred(_text, Centre(_x, _w, down), Centre(_y, _h, down), 1, 1);
    return 0;
}

int32_t cxButton::OnMouseDown(const platform::Event& event) {
    TriggerTEvent(EVENT_GADGETACTION, event);
    return 0;
}

int32_t cxButton::RenderBlock(float x, float y, float w, float h, int32_t down) {
    const float alpha = platform::GetAlpha();
    float originX = 0.0f;
    float originY = 0.0f;
    platform::GetOrigin(originX, originY);
    // The viewport is in window pixels and ignores the origin.
    platform::SetViewport(static_cast<int>(x + originX + 1.0f),
                          static_cast<int>(y + originY + 1.0f), static_cast<int>(w - 2.0f),
                          static_cast<int>(h - 2.0f));
    platform::DrawRect(x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f);

    // Made once: a button draws its highlight every frame.
    static const aurel::TColourPtr highlight = aurel::TColour::White(0.4f);
    highlight->Set();
    const float shift = static_cast<float>(down);
    platform::DrawOval(x - w / 3.0f, y - h / 2.0f + shift, w * HIGHLIGHT_WIDTH, h);
    platform::SetAlpha(alpha);
    return 0;
}

const aurel::TColourPtr& cxButton::Shade(Shading& shading, int32_t lighter) {
    // Colours never change once made, so a shade stays right until the base colour is replaced.
    if (shading.base != _backcol) {
        shading.base = _backcol;
        shading.colour = _backcol->Lighter(lighter);
    }
    return shading.colour;
}

int32_t cxButton::SetFont(std::shared_ptr<platform::ImageFont> font) {
    _font = std::move(font);
    return 0;
}

int32_t cxButton::Flash() {
    flashtime = platform::Deadline(platform::Millisecs(), FLASH_MS);
    return 0;
}

int32_t cxButton::SetFlashColour(aurel::TColourPtr colour) {
    if (colour) _flashcol = std::move(colour);
    return 0;
}

int32_t cxButton::SetText(const platform::Text& text) {
    _text = text;
    return 0;
}

platform::Text cxButton::GetText() const {
    return _text;
}

} // namespace gui
