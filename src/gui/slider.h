#pragma once
// cxSlider: a horizontal or vertical track with a round knob that the mouse drags. Its value is
// a fraction 0..1 of the track, and while the knob moves under the mouse it raises one gadget
// action per frame carrying the new value. The knob follows the polled pointer directly (no
// grab offset) from a mouse-down inside until the next mouse-up anywhere. Drawing sets no blend
// mode: the knob's translucency relies on the alpha blending that buttons leave switched on.
#include "aurel/colour.h"
#include "gui/rectgadget.h"

#include <cstdint>
#include <memory>

namespace gui {

class cxSlider : public cxRectGadget {
  public:
    static constexpr int32_t HORIZONTAL = 0;
    static constexpr int32_t VERTICAL = 1;

    explicit cxSlider(Passkey key) : cxRectGadget(key) {}

    int32_t Render() override;
    int32_t Update() override;
    // Inside the rectangle or within the grab margin of it.
    int32_t TestPosition(int32_t x, int32_t y) override;

    // Places, sizes and orients this slider and returns it.
    virtual std::shared_ptr<cxSlider> CreateSlider(int32_t x, int32_t y, int32_t w, int32_t h,
                                                   int32_t orient);
    // Only VERTICAL makes it vertical; any other value means horizontal.
    virtual int32_t SetOrient(int32_t orient);
    virtual int32_t GetOrient() const;
    // The knob position as a fraction 0..1 (not a percentage) from the left, or from the bottom
    // for a vertical slider.
    virtual float GetSliderPercentage() const;
    // Clamped to 0..1 and not inverted: on a vertical slider it is measured from the top.
    virtual int32_t SetSliderPercentage(float value);
    // How far beside its rectangle a press still takes the knob, for fingers that cover more
    // than a track's width; 0, the default, is the rectangle alone. Negative counts as 0.
    int32_t SetGrabMargin(int32_t margin);

  protected:
    float _sliderpos = 0.0f;
    int32_t _orient = HORIZONTAL;
    int32_t _grabmargin = 0;
    aurel::TColourPtr _backcol = aurel::TColour::Black(1.0f);
    aurel::TColourPtr _knobcol = aurel::TColour::Gray(0.8f);
};

} // namespace gui
