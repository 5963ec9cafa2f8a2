#pragma once
// Images decoded from PNG into RGBA with 8 bits per channel. The drawing layer places an image
// by its handle (default: the top-left corner) and scales it around that point. The pixels stay
// on the CPU side here and never change; a drawing backend uploads them once, on first use.
#include "platform/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr int IMAGE_MASKED = 1;   // black turns transparent, in images without an alpha channel
constexpr int IMAGE_FILTERED = 2; // smooth when scaled
constexpr int IMAGE_DEFAULT_FLAGS = IMAGE_MASKED | IMAGE_FILTERED;

class Image : public Object {
  public:
    Image(int width, int height, std::vector<uint8_t> rgba, int flags);

    // Tells images apart for the whole run, even one made where a freed one lay: a drawing
    // recorded with this image draws the same pixels as long as the serial is the same.
    uint64_t Serial() const { return serial_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Flags() const { return flags_; }
    bool Filtered() const { return (flags_ & IMAGE_FILTERED) != 0; }
    // Row-major RGBA, 4 bytes a pixel, top row first.
    const std::vector<uint8_t>& Pixels() const { return rgba_; }

    float HandleX() const { return handleX_; }
    float HandleY() const { return handleY_; }
    void SetHandle(float x, float y) {
        handleX_ = x;
        handleY_ = y;
    }

  private:
    uint64_t serial_;
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
    int flags_;
    float handleX_ = 0;
    float handleY_ = 0;
};

// Decodes a PNG file (or "incbin::" name). 16-bit channels are reduced to 8 bits, palette and
// grey images are expanded to RGBA, and with IMAGE_MASKED an image that had no alpha channel
// gets black pixels made transparent. nullptr when the file is missing or not a valid PNG.
std::shared_ptr<Image> LoadImage(const std::string& path, int flags = IMAGE_DEFAULT_FLAGS);

} // namespace platform
