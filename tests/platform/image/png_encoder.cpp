/*
 * Turns a PngRecipe into the bytes of a PNG file, using libpng's write functions with a memory
 * buffer as the output. EncodePng creates and destroys the libpng structures, while Encode sets
 * the header, palette and transparency before it writes the rows. An error inside libpng jumps
 * back into Encode, which then reports failure.
 */
#include "png_encoder.h"

#include <csetjmp>
#include <png.h>

namespace testing_support {
namespace {

// Owned by EncodePng, outside the function that libpng's error jump returns to, so its vectors are
// destroyed normally after a failure.
struct Encoding {
    std::vector<uint8_t> out;
    std::vector<png_color> palette;
    png_color_16 key{};
    std::vector<png_const_bytep> rows;
};

void Append(png_structp png, png_bytep data, size_t length) {
    auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
    encoding->out.insert(encoding->out.end(), data, data + length);
}
// Memory needs no flushing, but a null function would make libpng use its default, which expects a
// stdio file.
void Flush(png_structp) {}

bool Encode(png_structp png, png_infop info, const PngRecipe& recipe, Encoding& encoding) {
    // This must precede the libpng calls below, since their errors jump back here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &encoding, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width),
                 static_cast<png_uint_32>(recipe.height), recipe.bitDepth, recipe.colorType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty()) {
        // An incomplete last triple is ignored: 7 bytes give two colours.
        for (size_t i = 0; i + 2 < recipe.palette.size(); i += 3) {
            encoding.palette.push_back(
                {recipe.palette[i], recipe.palette[i + 1], recipe.palette[i + 2]});
        }
        png_set_PLTE(png, info, encoding.palette.data(), static_cast<int>(encoding.palette.size()));
    }
    if (!recipe.transparency.empty()) {
        const auto& t = recipe.transparency;
        if (recipe.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, t.data(), static_cast<int>(t.size()), nullptr);
        } else {
            // Grey files use gray and RGB files the other three, so the first sample fills both
            // gray and red; missing samples count as 0.
            encoding.key.gray = t[0];
            encoding.key.red = t[0];
            encoding.key.green = t.size() > 1 ? t[1] : 0;
            encoding.key.blue = t.size() > 2 ? t[2] : 0;
            png_set_tRNS(png, info, nullptr, 0, &encoding.key);
        }
    }
    png_write_info(png, info);
    // Rows must be equally long: 48 bytes for 4 rows give a stride of 12.
    size_t stride = recipe.rows.size() / static_cast<size_t>(recipe.height);
    for (int y = 0; y < recipe.height; ++y)
        encoding.rows.push_back(recipe.rows.data() + static_cast<size_t>(y) * stride);
    // Given all rows at once, libpng runs the interlacing passes itself.
    png_write_image(png, const_cast<png_bytepp>(encoding.rows.data()));
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<uint8_t> EncodePng(const PngRecipe& recipe) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    Encoding encoding;
    bool ok = info && Encode(png, info, recipe, encoding);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // After a failure, out may hold part of a file, which is discarded.
    return ok ? encoding.out : std::vector<uint8_t>{};
}

} // namespace testing_support
