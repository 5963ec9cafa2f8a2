#pragma once
// Reads the X window dump format that xwd writes, for TrueColor images of 24 or 32 bits per
// pixel (and Xvfb's DirectColor with identity maps), into RGB bytes, so that a test can look at
// what a window shows without converting the file with another tool. Palette images and other
// depths are refused (nullopt).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline void PrintTo(Rgb p, std::ostream* out) {
    *out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class XwdImage {
  public:
    static std::optional<XwdImage> Parse(const std::string& bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Black outside the image.
    Rgb At(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgb_;
};

} // namespace testing_support
