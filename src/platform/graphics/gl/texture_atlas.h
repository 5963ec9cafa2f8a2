#pragma once
// The layout of the one texture the GL backend draws everything with: a white block for solid
// shapes, every image, and every glyph of every font drawn so far, packed on shelves into an RGBA
// picture whose sides are powers of two. One texture keeps a frame to a few draw calls and the
// renderer to one shader variant. Glyphs are stored white with their coverage as alpha; images
// keep their colours and get a rim of one texel copied from their edges, so that filtering at an
// image's border reads what clamping to the image's own edge would; every other texel is
// transparent white, so filtering at a glyph's edge never darkens it. Nothing is mip-mapped: the
// game draws text at its own size. Knows nothing of GL and keeps no copy of the picture: what is
// packed waits as a block of texels until the backend takes it to upload. Room taken by images
// and fonts that are freed is not given back, since the game loads its images and fonts once.
#include "platform/font/font.h"
#include "platform/image/image.h"

#include <backend_only.h>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

// Where something lies in the atlas, in texture coordinates.
struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class TextureAtlas {
  public:
    // A place in texels; the atlas never moves what it has placed, it only grows around it.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Texels to write at a place: RGBA, 4 bytes a texel, top row first.
    struct Block {
        Place place;
        std::vector<uint8_t> rgba;
    };
    // What changed since the last TakeChanges: the blocks packed meanwhile, and whether the
    // picture grew (the texture then needs the new size, its old texels kept where they were
    // and every new one transparent white).
    struct Changes {
        bool grown = false;
        std::vector<Block> blocks;
    };

    // `largestSide`: the longest side the renderer accepts for a texture.
    explicit TextureAtlas(int largestSide);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The first call also reports the picture as grown, from nothing.
    Changes TakeChanges();

    // The same coordinate four times over: the middle of the white block.
    AtlasRegion White() const;
    // Packs the image on first use; nullopt if it is empty or has no room even in the largest
    // picture.
    std::optional<AtlasRegion> ImageRegion(const Image& image);
    // The region of an image packed before, by its serial; nullopt if it was not or has no room.
    std::optional<AtlasRegion> PlacedImage(uint64_t serial) const;
    // Packs the glyph on first use; nullopt for a glyph with nothing to draw or no room.
    std::optional<AtlasRegion> GlyphRegion(const ImageFont& font, char16_t code);

  private:
    std::optional<Place> Reserve(int width, int height);
    bool Grow(int neededWidth, int neededHeight);
    AtlasRegion RegionOf(const Place& place) const;

    int largestSide_;
    int width_;
    int height_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    Changes changes_;
    Place white_;
    // An empty place stands for something that will never be drawn.
    std::unordered_map<uint64_t, Place> images_;
    std::unordered_map<uint64_t, Place> glyphs_; // font serial in the high bits, code below
};

} // namespace platform
