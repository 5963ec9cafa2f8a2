#include "gui/slider.h"

#include "platform/graphics/draw.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace gui {
namespace {

constexpr float TRACK_WIDTH = 4.0f;

// Coordinates are summed wide so that a slider placed near the integer limits cannot overflow.
float Sum(int64_t a, int64_t b) {
    return static_cast<float>(a + b);
}

} // namespace

int32_t cxSlider::Render() {
    platform::SetLineWidth(TRACK_WIDTH);
    platform::SetAlpha(1.0f);
    _backcol->Set();
    float centreX = 0.0f;
    float centreY = 0.0f;
    float size = 0.0f;
    if (_orient == VERTICAL) {
        centreX = Sum(_x, _w / 2);
        platform::DrawLine(centreX, static_cast<float>(_y), centreX, Sum(_y, _h));
        centreY = std::trunc(static_cast<float>(_y) + static_cast<float>(_h) * _sliderpos);
        size = static_cast<float>(_w);
    } else {
        centreY = Sum(_y, _h / 2);
        platform::DrawLine(static_cast<float>(_x), centreY, Sum(_x, _w), centreY);
        centreX = std::trunc(static_cast<float>(_x) + static_cast<float>(_w) * _sliderpos);
        size = static_cast<float>(_h);
    }
    _knobcol->Set();
    platform::DrawOval(centreX - size * 0.5f, centreY - size * 0.5f, size, size);
    return 0;
}

int32_t cxSlider::Update() {
    if (GetMouseDown() != 1) return 0;
    const float before = _sliderpos;
    const bool vertical = _orient == VERTICAL;
    const int32_t length = vertical ? _h : _w;
    // A slider without length has no position to follow: the knob stays where it is.
    if (length == 0) return 0;
    const int64_t along =
        vertical ? int64_t{platform::MouseY()} - _y : int64_t{platform::MouseX()} - _x;
    SetSliderPercentage(static_cast<float>(along) / static_cast<float>(length));
    if (_sliderpos != before) {
        CallCallback(cxEvent::Create(EVENT_GADGETACTION, shared_from_this(), GetSliderPercentage(),
                                     nullptr, platform::MouseX(), platform::MouseY()));
    }
    return 0;
}

int32_t cxSlider::TestPosition(int32_t x, int32_t y) {
    // In 64 bits: a margin round a rectangle near the ends of the range must not wrap.
    const int64_t m = _grabmargin;
    const bool across = x >= _x - m && x <= int64_t{_x} + _w + m;
    const bool along = y >= _y - m && y <= int64_t{_y} + _h + m;
    return across && along ? 1 : 0;
}

int32_t cxSlider::SetGrabMargin(int32_t margin) {
    _grabmargin = std::max(0, margin);
    return 0;
}

std::shared_ptr<cxSlider> cxSlider::CreateSlider(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 int32_t orient) {
    SetPosition(x, y);
    SetSize(w, h);
    SetOrient(orient);
    return std::static_pointer_cast<cxSlider>(shared_from_this());
}

int32_t cxSlider::SetOrient(int32_t orient) {
    _orient = orient == VERTICAL ? VERTICAL : HORIZONTAL;
    return 0;
}

int32_t cxSlider::GetOrient() const {
    return _orient;
}

float cxSlider::GetSliderPercentage() const {
    return _orient == VERTICAL ? 1.0f - _sliderpos : _sliderpos;
}

int32_t cxSlider::SetSliderPercentage(float value) {
    // Written so that a NaN lands on 0 rather than slipping through both comparisons.
    _sliderpos = value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);
    return 0;
}

} // namespace gui
