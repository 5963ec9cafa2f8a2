#include "platform/image/image.h"

#include "platform/files/files.h"

#include <algorithm>
#include <csetjmp>
#include <png.h>

namespace platform {
namespace {

// Bigger images than this are taken for damaged headers rather than allocated.
constexpr png_uint_32 MAX_SIDE = 16384;

// Everything the decoder changes lives here, outside the frame that calls setjmp, so that
// nothing is left in an indeterminate state when libpng jumps back on an error.
struct PngDecoding {
    explicit PngDecoding(const Bytes& source) : bytes(source) {}
    const Bytes& bytes;
    size_t position = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hadAlpha = false;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
};

void ReadFromMemory(png_structp png, png_bytep data, size_t length) {
    auto* decoding = static_cast<PngDecoding*>(png_get_io_ptr(png));
    if (length > decoding->bytes.size() - decoding->position) png_error(png, "truncated");
    std::copy_n(decoding->bytes.begin() + static_cast<ptrdiff_t>(decoding->position), length, data);
    decoding->position += length;
}

// Errors end the decoding without a message; warnings are dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Sets libpng up to turn any colour type and depth into 8-bit RGBA.
void RequestRgba8(png_structp png, png_infop info, PngDecoding& decoding) {
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    decoding.hadAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;

    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    // The high byte of each 16-bit channel, exactly, with no rounding.
    if (depth == 16) png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (!decoding.hadAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool DecodePng(png_structp png, png_infop info, PngDecoding& decoding) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &decoding, ReadFromMemory);
    png_set_user_limits(png, MAX_SIDE, MAX_SIDE);
    png_read_info(png, info);
    decoding.width = png_get_image_width(png, info);
    decoding.height = png_get_image_height(png, info);
    RequestRgba8(png, info, decoding);
    size_t stride = static_cast<size_t>(decoding.width) * 4;
    if (png_get_rowbytes(png, info) != stride) return false;
    decoding.rgba.resize(stride * decoding.height);
    decoding.rows.resize(decoding.height);
    for (png_uint_32 y = 0; y < decoding.height; ++y) {
        decoding.rows[y] = decoding.rgba.data() + y * stride;
    }
    png_read_image(png, decoding.rows.data());
    // Reads on to the end, so that a cut-off file is not taken for a whole one.
    png_read_end(png, nullptr);
    return true;
}

bool DecodePng(PngDecoding& decoding) {
    if (decoding.bytes.size() < 8 || png_sig_cmp(decoding.bytes.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info && DecodePng(png, info, decoding);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

void MaskBlack(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0) rgba[i + 3] = 0;
    }
}

} // namespace

Image::Image(int width, int height, std::vector<uint8_t> rgba, int flags)
    : serial_(NewSerial()), width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgba_(std::move(rgba)), flags_(flags) {
    // Backends upload exactly width * height pixels; never let them read past the data.
    rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

std::shared_ptr<Image> LoadImage(const std::string& path, int flags) {
    auto bytes = ReadFile(path);
    if (!bytes) return nullptr;
    PngDecoding decoding(*bytes);
    if (!DecodePng(decoding)) return nullptr;
    if ((flags & IMAGE_MASKED) && !decoding.hadAlpha) MaskBlack(decoding.rgba);
    return std::make_shared<Image>(static_cast<int>(decoding.width),
                                   static_cast<int>(decoding.height), std::move(decoding.rgba),
                                   flags);
}

} // namespace platform
