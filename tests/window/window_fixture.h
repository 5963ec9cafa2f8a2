#pragma once
// A real window for tests that read pixels back from OpenGL: opened before each test (a test
// fails, never skips, when there is no display), cleared to black, closed afterwards. Snapshot
// and InkBox look at the back buffer as drawn so far.
#include "platform/graphics/draw.h"
#include "platform/input/input.h"
#include "platform/window/window.h"
#include "support/xwd_image.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace window_testing {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// The pixels of the whole window.
class Snapshot {
  public:
    Snapshot(int width, int height)
        : width_(width), height_(height), rgba_(platform::ReadPixels(0, 0, width, height)) {}

    Rgb At(int x, int y) const {
        size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

// What the open window shows on the display now, as xwd reads it from the X server: the frame
// presented last, not the back buffer. nullopt while the window is not mapped. A window over
// this one would be read instead, so the suites that use it run alone (tests/CMakeLists.txt).
std::optional<testing_support::XwdImage> ShownOnScreen();

// The smallest box holding every pixel that is not the background, and how many there are.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; right < left when no ink
    int count = 0;
    bool operator==(const InkBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const InkBox& b) {
    return out << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom << ", "
               << b.count << " pixels";
}

inline InkBox FindInk(const Snapshot& shot, Rgb background = {}) {
    InkBox box{shot.Width(), shot.Height(), -1, -1, 0};
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            if (shot.At(x, y) == background) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    if (box.count == 0) return InkBox{};
    return box;
}

class WindowTest : public testing::Test {
  protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 150;

    void SetUp() override {
        platform::ResetInput();
        platform::GraphicsResult opened = platform::OpenGraphics(WIDTH, HEIGHT, 0, 60, 0);
        ASSERT_TRUE(opened.ok) << "the test window cannot open: " << opened.error;
        platform::SetClsColor(0, 0, 0);
        platform::Cls();
    }
    void TearDown() override { platform::CloseGraphics(); }

    Snapshot Shot() const { return Snapshot(WIDTH, HEIGHT); }
};

} // namespace window_testing
