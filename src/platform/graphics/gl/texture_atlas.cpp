/*
 * Packs images and glyphs onto shelves filled from left to right and queues the texels of each as
 * a block until TakeChanges hands them over. ImageRegion and GlyphRegion look their key up first;
 * on a miss they ask Reserve for room, queue a block and remember the place, even an empty one.
 * Reserve calls Grow when the picture is too small. Places stay fixed in texels, but texture
 * coordinates are divided by the current sides, so a region obtained before the picture grew is
 * out of date and must be asked for again.
 */
#include "platform/graphics/gl/texture_atlas.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Texels kept around everything placed, so that filtering never reaches a neighbour: an image's
// rim and then transparent white, or transparent white only.
constexpr int PADDING = 2;
// Even, so that half of it falls on a boundary between texels in White.
constexpr int WHITE_SIDE = 4;
constexpr int START_WIDTH = 512;
constexpr int START_HEIGHT = 256;

// Rounds up: 300 gives 512, 512 stays 512, and anything below 2 gives 1. The cap keeps the
// doubling from overflowing an int.
int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value && power < (1 << 30))
        power *= 2;
    return power;
}

// Starts as opaque white; a glyph then replaces the alpha bytes alone, an image all four.
std::vector<uint8_t> Texels(const TextureAtlas::Place& place) {
    return std::vector<uint8_t>(
        static_cast<size_t>(place.width) * static_cast<size_t>(place.height) * 4, 255);
}

// The code fills the low 16 bits, so serial 3 with code 0x41 gives 0x30041 and no two codes of one
// font collide.
uint64_t GlyphKey(const ImageFont& font, char16_t code) {
    return font.Serial() << 16 | code;
}

} // namespace

// largestSide_ must stay declared before width_ and height_, whose initial values are computed
// from it. With at least 64 texels a side, the white block's footprint of 8 by 8 fits.
TextureAtlas::TextureAtlas(int largestSide)
    : largestSide_(std::max(largestSide, 64)), width_(std::min(START_WIDTH, largestSide_)),
      height_(std::min(START_HEIGHT, largestSide_)) {
    changes_.grown = true;
    white_ = Reserve(WHITE_SIDE, WHITE_SIDE).value_or(Place{});
    changes_.blocks.push_back({white_, Texels(white_)});
}

TextureAtlas::Changes TextureAtlas::TakeChanges() {
    Changes taken = std::move(changes_);
    // Moving leaves the grown flag as it was, so without this reset the next call would report the
    // same growth again.
    changes_ = Changes{};
    return taken;
}

AtlasRegion TextureAtlas::White() const {
    // Between the four middle texels of the block: every filter reads white there.
    const int middleX = white_.x + white_.width / 2;
    const int middleY = white_.y + white_.height / 2;
    const float u = static_cast<float>(middleX) / static_cast<float>(width_);
    const float v = static_cast<float>(middleY) / static_cast<float>(height_);
    return {u, v, u, v};
}

// A failure is remembered as well: an image that found no room is not tried again on later calls.
std::optional<AtlasRegion> TextureAtlas::ImageRegion(const Image& image) {
    if (!images_.contains(image.Serial())) {
        const int width = image.Width();
        const int height = image.Height();
        const std::vector<uint8_t>& rgba = image.Pixels();
        Place place;
        if (width > 0 && height > 0 &&
            rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
            place = Reserve(width, height).value_or(Place{});
        }
        if (place.width > 0) {
            // The rim repeats the nearest edge texel, corners included.
            const Place rimmed{place.x - 1, place.y - 1, width + 2, height + 2};
            // The rim takes one of the two padding texels on each side, so the block stays inside
            // the footprint Reserve set aside.
            Block block{rimmed, Texels(rimmed)};
            for (int y = 0; y < rimmed.height; ++y) {
                // For a height of 10, rows 0 and 1 both read source row 0, and rows 10 and 11 both
                // read row 9.
                const int sourceY = std::clamp(y - 1, 0, height - 1);
                for (int x = 0; x < rimmed.width; ++x) {
                    const int sourceX = std::clamp(x - 1, 0, width - 1);
                    std::memcpy(&block.rgba[static_cast<size_t>(y * rimmed.width + x) * 4],
                                &rgba[static_cast<size_t>(sourceY * width + sourceX) * 4], 4);
                }
            }
            changes_.blocks.push_back(std::move(block));
        }
        images_.emplace(image.Serial(), place);
    }
    return PlacedImage(image.Serial());
}

std::optional<AtlasRegion> TextureAtlas::PlacedImage(uint64_t serial) const {
    auto found = images_.find(serial);
    if (found == images_.end() || found->second.width == 0) return std::nullopt;
    return RegionOf(found->second);
}

std::optional<AtlasRegion> TextureAtlas::GlyphRegion(const ImageFont& font, char16_t code) {
    const uint64_t key = GlyphKey(font, code);
    auto found = glyphs_.find(key);
    if (found == glyphs_.end()) {
        const Glyph& glyph = font.GetGlyph(code);
        Place place;
        // The loop below reads one coverage byte for each texel, so a glyph with too few is
        // treated as having nothing to draw.
        if (glyph.width > 0 && glyph.height > 0 &&
            glyph.coverage.size() >=
                static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height)) {
            place = Reserve(glyph.width, glyph.height).value_or(Place{});
        }
        if (place.width > 0) {
            Block block{place, Texels(place)};
            for (size_t i = 0; i < block.rgba.size() / 4; ++i)
                block.rgba[i * 4 + 3] = glyph.coverage[i];
            changes_.blocks.push_back(std::move(block));
        }
        found = glyphs_.emplace(key, place).first;
    }
    if (found->second.width == 0) return std::nullopt;
    return RegionOf(found->second);
}

// Shelf packing: after the white block, a 100 by 20 glyph has a footprint of 104 by 24, lands at
// (10, 2) and moves shelfX_ from 8 to 112.
std::optional<TextureAtlas::Place> TextureAtlas::Reserve(int width, int height) {
    const int footprintWidth = width + 2 * PADDING;
    const int footprintHeight = height + 2 * PADDING;
    if (footprintWidth > largestSide_ || footprintHeight > largestSide_) return std::nullopt;
    // The width grows only for something wider than the whole picture; otherwise room is gained
    // downwards.
    if (footprintWidth > width_ && !Grow(footprintWidth, height_)) return std::nullopt;
    // The shelf is closed for good here, and what is left at its right end stays unused.
    if (shelfX_ + footprintWidth > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Something taller than the current shelf may still join it, since nothing has been placed
    // below yet.
    const int bottom = shelfY_ + footprintHeight;
    if (bottom > height_ && !Grow(width_, bottom)) return std::nullopt;
    Place place{shelfX_ + PADDING, shelfY_ + PADDING, width, height};
    shelfX_ += footprintWidth;
    shelfHeight_ = std::max(shelfHeight_, footprintHeight);
    return place;
}

// Both sides are checked before either is changed, so a refusal leaves the picture as it was. A
// needed height of 300 turns 256 into 512.
bool TextureAtlas::Grow(int neededWidth, int neededHeight) {
    const int width = std::max(width_, NextPowerOfTwo(neededWidth));
    const int height = std::max(height_, NextPowerOfTwo(neededHeight));
    if (width > largestSide_ || height > largestSide_) return false;
    width_ = width;
    height_ = height;
    changes_.grown = true;
    return true;
}

// Spans the outer edges of the placed texels; an image's rim lies outside the region.
AtlasRegion TextureAtlas::RegionOf(const Place& place) const {
    // The sides are powers of two, so these divisions are exact.
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    return {static_cast<float>(place.x) / w, static_cast<float>(place.y) / h,
            static_cast<float>(place.x + place.width) / w,
            static_cast<float>(place.y + place.height) / h};
}

} // namespace platform
