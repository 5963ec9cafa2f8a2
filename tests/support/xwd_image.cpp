#include "support/xwd_image.h"

#include <bit>

namespace testing_support {
namespace {

constexpr uint32_t XWD_VERSION = 7;
constexpr uint32_t Z_PIXMAP = 2;
constexpr uint32_t TRUE_COLOR = 4;
// Xvfb's 24-bit default visual; its colour maps are the identity, so it reads like TrueColor.
constexpr uint32_t DIRECT_COLOR = 5;
constexpr size_t HEADER_FIELDS = 25;
constexpr size_t COLOUR_ENTRY_BYTES = 12;

// The header and the colour entries are big-endian; the pixels are in the image's byte order.
uint32_t ReadWord(const std::string& bytes, size_t offset, int size, bool bigEndian) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
        value |= static_cast<uint32_t>(byte) << (8 * (bigEndian ? size - 1 - i : i));
    }
    return value;
}

// The mask's channel scaled to 0..255.
int Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t maximum = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255u / maximum);
}

} // namespace

std::optional<XwdImage> XwdImage::Parse(const std::string& bytes) {
    if (bytes.size() < HEADER_FIELDS * 4) return std::nullopt;
    uint32_t header[HEADER_FIELDS];
    for (size_t i = 0; i < HEADER_FIELDS; ++i)
        header[i] = ReadWord(bytes, i * 4, 4, true);
    const uint32_t headerSize = header[0], version = header[1], format = header[2];
    const uint32_t width = header[4], height = header[5], byteOrder = header[7];
    const uint32_t bitsPerPixel = header[11], bytesPerLine = header[12], visual = header[13];
    const uint32_t redMask = header[14], greenMask = header[15], blueMask = header[16];
    const uint32_t colours = header[19];
    if (version != XWD_VERSION || format != Z_PIXMAP ||
        (visual != TRUE_COLOR && visual != DIRECT_COLOR) ||
        (bitsPerPixel != 24 && bitsPerPixel != 32) || width > 16384 || height > 16384)
        return std::nullopt;
    const size_t pixels = size_t{headerSize} + size_t{colours} * COLOUR_ENTRY_BYTES;
    if (bytes.size() < pixels + size_t{bytesPerLine} * height) return std::nullopt;

    XwdImage image;
    image.width_ = static_cast<int>(width);
    image.height_ = static_cast<int>(height);
    image.rgb_.resize(size_t{width} * height * 3);
    const int pixelBytes = static_cast<int>(bitsPerPixel / 8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = pixels + size_t{y} * bytesPerLine + size_t{x} * pixelBytes;
            const uint32_t pixel = ReadWord(bytes, at, pixelBytes, byteOrder != 0);
            uint8_t* out = &image.rgb_[(size_t{y} * width + x) * 3];
            out[0] = static_cast<uint8_t>(Channel(pixel, redMask));
            out[1] = static_cast<uint8_t>(Channel(pixel, greenMask));
            out[2] = static_cast<uint8_t>(Channel(pixel, blueMask));
        }
    }
    return image;
}

Rgb XwdImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p =
        &rgb_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3];
    return {p[0], p[1], p[2]};
}

} // namespace testing_support
