#include "gui/rectgadget.h"

#include <algorithm>

namespace gui {

int32_t cxRectGadget::TestPosition(int32_t x, int32_t y) {
    // The far edges are summed in 64 bits: a rectangle near INT32_MAX must not wrap round.
    const int64_t right = int64_t{_x} + _w;
    const int64_t bottom = int64_t{_y} + _h;
    return (x >= _x && y >= _y && x <= right && y <= bottom) ? 1 : 0;
}

int32_t cxRectGadget::SetPosition(int32_t x, int32_t y) {
    _x = x;
    _y = y;
    return 0;
}

int32_t cxRectGadget::SetSize(int32_t w, int32_t h) {
    _w = std::max(0, w);
    _h = std::max(0, h);
    return 0;
}

} // namespace gui
