#pragma once
// cxRectGadget: a gadget that owns an axis-aligned rectangle of the window and answers the
// gadget hook's hit test for it. Both edges count as inside, so a width of 50 covers 51 pixel
// columns. It draws nothing; buttons and sliders derive from it. Moving or resizing it does not
// touch the pointer flags: the next mouse event finds the new rectangle.
#include "gui/gui.h"

#include <cstdint>

namespace gui {

class cxRectGadget : public cxGadget {
  public:
    explicit cxRectGadget(Passkey key) : cxGadget(key) {}

    int32_t TestPosition(int32_t x, int32_t y) override;
    virtual int32_t SetPosition(int32_t x, int32_t y);
    // A negative width or height becomes 0.
    virtual int32_t SetSize(int32_t w, int32_t h);
    int32_t GetX() const { return _x; }
    int32_t GetY() const { return _y; }
    int32_t GetWidth() const { return _w; }
    int32_t GetHeight() const { return _h; }

  protected:
    int32_t _x = 0;
    int32_t _y = 0;
    int32_t _w = 50;
    int32_t _h = 50;
};

} // namespace gui
