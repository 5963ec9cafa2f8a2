#pragma once
// Encodes small PNG files in memory with libpng, so image tests can make exactly the colour
// type, depth, palette, transparency and interlacing they need. Samples are given as the raw
// PNG rows (16-bit samples big-endian, sub-byte samples packed).
#include <cstdint>
#include <vector>

namespace testing_support {

struct PngRecipe {
    int width = 1;
    int height = 1;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;         // height rows of packed samples, no filter bytes
    std::vector<uint8_t> palette;      // RGB triples
    std::vector<uint8_t> transparency; // tRNS: palette alphas, or the key colour's samples
};

// The file's bytes; empty when libpng refused the recipe.
std::vector<uint8_t> EncodePng(const PngRecipe& recipe);

} // namespace testing_support
