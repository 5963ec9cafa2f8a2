#pragma once
// A gadget's place and size as one comparable value, printed readably when a check fails.
#include "gui/rectgadget.h"

#include <cstdint>
#include <ostream>

namespace testing_support {

struct Rect {
    int32_t x, y, w, h;
    bool operator==(const Rect&) const = default;
};

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
}

inline Rect Place(const gui::cxRectGadget& gadget) {
    return {gadget.GetX(), gadget.GetY(), gadget.GetWidth(), gadget.GetHeight()};
}

} // namespace testing_support
