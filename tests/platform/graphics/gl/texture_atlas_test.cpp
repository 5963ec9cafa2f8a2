/*
 * Checks how the atlas packs images and glyphs into one growing picture and reports what has to be
 * uploaded. Asking for a region places the image or glyph on first use and queues a block of RGBA
 * texels; TakeChanges hands over the queued blocks and the grown flag, and leaves both cleared.
 * The tests compare those blocks with the returned regions, which are fractions of the atlas size.
 * Most tests first take and drop the initial changes, so that the white block does not count among
 * their own.
 */
#include "platform/graphics/gl/texture_atlas.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Square glyphs of a given side whose coverage counts up texel by texel, so that where each
// texel lands can be read back.
class SquareFont : public ImageFont {
  public:
    // Coverage runs row by row from 1, so side 3 gives 1 to 9 and no texel is 0. Values wrap past
    // 255 for larger sides, which matters only if a test reads the texels of such a glyph.
    explicit SquareFont(int side) {
        glyph_.width = side;
        glyph_.height = side;
        glyph_.advance = side;
        for (int i = 0; i < side * side; ++i)
            glyph_.coverage.push_back(static_cast<uint8_t>(i + 1));
    }
    int PixelSize() const override { return glyph_.height; }
    int LineHeight() const override { return glyph_.height; }
    bool Smooth() const override { return true; }
    // Every code except the space shares one glyph, so u'A' and u'B' look the same and can be told
    // apart only by their code.
    const Glyph& GetGlyph(char16_t code) const override { return code == u' ' ? blank_ : glyph_; }

  private:
    Glyph glyph_;
    Glyph blank_{0, 0, 0, 0, 4, {}};
};

using Texel = std::array<uint8_t, 4>;

// x and y count from the corner of the block, which for an image includes its rim. With 4 bytes
// per texel, texel (1, 2) of a block 4 wide starts at byte (2 * 4 + 1) * 4 = 36.
Texel TexelOf(const TextureAtlas::Block& block, int x, int y) {
    const size_t i = static_cast<size_t>(y * block.place.width + x) * 4;
    return {block.rgba[i], block.rgba[i + 1], block.rgba[i + 2], block.rgba[i + 3]};
}

// The texel rectangle a region stands for in an atlas of this size.
TextureAtlas::Place PlaceOf(const AtlasRegion& r, const TextureAtlas& atlas) {
    // The size must be the current one, since the fractions refer to it. With sides that are
    // powers of two, dividing and multiplying back is exact in float, so the truncating casts
    // below lose no texel.
    const float w = static_cast<float>(atlas.Width()), h = static_cast<float>(atlas.Height());
    return {static_cast<int>(r.u0 * w), static_cast<int>(r.v0 * h),
            static_cast<int>((r.u1 - r.u0) * w), static_cast<int>((r.v1 - r.v0) * h)};
}

TEST(TextureAtlas, StartsWithAWhiteBlockWhoseMiddleIsTheSolidShapesTexel) {
    TextureAtlas atlas(4096);
    const TextureAtlas::Changes changes = atlas.TakeChanges();
    EXPECT_TRUE(changes.grown);
    ASSERT_EQ(changes.blocks.size(), 1u);
    const TextureAtlas::Block& white = changes.blocks[0];
    for (size_t i = 0; i < white.rgba.size(); ++i)
        EXPECT_EQ(white.rgba[i], 255);
    const AtlasRegion r = atlas.White();
    // The region is a single point, so every corner of a solid shape samples the same spot.
    EXPECT_EQ(r.u0, r.u1);
    EXPECT_EQ(r.v0, r.v1);
    // Between the block's middle texels, which filtering then reads only from the block.
    EXPECT_EQ(r.u0 * static_cast<float>(atlas.Width()),
              static_cast<float>(white.place.x) + static_cast<float>(white.place.width) / 2.0f);
    EXPECT_EQ(r.v0 * static_cast<float>(atlas.Height()),
              static_cast<float>(white.place.y) + static_cast<float>(white.place.height) / 2.0f);
    // The first call took the changes, so growth is reported once and not again.
    EXPECT_FALSE(atlas.TakeChanges().grown);
}

TEST(TextureAtlas, AnImageComesWithARimThatRepeatsItsEdgeTexels) {
    TextureAtlas atlas(4096);
    atlas.TakeChanges();
    // Red, green / blue, white: each corner distinct.
    const std::vector<uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   128,
                                       0,   0, 255, 64,  255, 255, 255, 0};
    // The four alphas differ as well (255, 128, 64, 0), so a mixed-up or dropped alpha shows as
    // clearly as a wrong colour.
    const Image image(2, 2, rgba, IMAGE_DEFAULT_FLAGS);
    const auto region = atlas.ImageRegion(image);
    ASSERT_TRUE(region.has_value());
    const TextureAtlas::Changes changes = atlas.TakeChanges();
    ASSERT_EQ(changes.blocks.size(), 1u);
    const TextureAtlas::Block& block = changes.blocks[0];
    const TextureAtlas::Place place = PlaceOf(*region, atlas);
    // The region covers only the image itself; the block starts one texel earlier and is 2 + 1 + 1
    // = 4 texels on each side.
    EXPECT_EQ(block.place.x, place.x - 1);
    EXPECT_EQ(block.place.y, place.y - 1);
    EXPECT_EQ(block.place.width, 4);
    EXPECT_EQ(block.place.height, 4);
    const Texel red{255, 0, 0, 255}, green{0, 255, 0, 128}, blue{0, 0, 255, 64},
        white{255, 255, 255, 0};
    const Texel expected[4][4] = {{red, red, green, green},
                                  {red, red, green, green},
                                  {blue, blue, white, white},
                                  {blue, blue, white, white}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(TexelOf(block, x, y), expected[y][x]) << x << ", " << y;
}

TEST(TextureAtlas, AGlyphIsWhiteWithItsCoverageAsAlpha) {
    TextureAtlas atlas(4096);
    atlas.TakeChanges();
    const SquareFont font(3);
    ASSERT_TRUE(atlas.GlyphRegion(font, u'A').has_value());
    const TextureAtlas::Changes changes = atlas.TakeChanges();
    ASSERT_EQ(changes.blocks.size(), 1u);
    // Unlike an image, a glyph has no repeated rim in its block: texel (0, 0) is already its first
    // coverage value, and (2, 1) holds 1 * 3 + 2 + 1 = 6.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(TexelOf(changes.blocks[0], x, y),
                      (Texel{255, 255, 255, static_cast<uint8_t>(y * 3 + x + 1)}));
}

TEST(TextureAtlas, PacksEachImageAndGlyphOnceAndTellsApartWhatLooksAlike) {
    TextureAtlas atlas(4096);
    atlas.TakeChanges();
    const SquareFont font(5), sameLookingFont(5);
    const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    const Image image(4, 4, rgba, IMAGE_DEFAULT_FLAGS), copy(4, 4, rgba, IMAGE_DEFAULT_FLAGS);

    const auto a = atlas.GlyphRegion(font, u'A');
    const auto imageRegion = atlas.ImageRegion(image);
    EXPECT_EQ(atlas.TakeChanges().blocks.size(), 2u);
    ASSERT_TRUE(a && imageRegion);
    // Asking again must find the earlier place and queue no new block.
    EXPECT_EQ(PlaceOf(*atlas.GlyphRegion(font, u'A'), atlas).x, PlaceOf(*a, atlas).x);
    // An image already placed can be found by its serial number alone, without the Image object.
    EXPECT_EQ(PlaceOf(*atlas.PlacedImage(image.Serial()), atlas).x, PlaceOf(*imageRegion, atlas).x);
    EXPECT_TRUE(atlas.TakeChanges().blocks.empty());

    // Another font, another code, another image of the same pixels: each gets its own place.
    atlas.GlyphRegion(sameLookingFont, u'A');
    atlas.GlyphRegion(font, u'B');
    atlas.ImageRegion(copy);
    EXPECT_EQ(atlas.TakeChanges().blocks.size(), 3u);
}

TEST(TextureAtlas, LeavesNothingForBlanksEmptyImagesOrWhatCanNeverFit) {
    // A limit of 64 makes the 70-texel-wide image below impossible to place, however far the atlas
    // grows.
    TextureAtlas atlas(64);
    atlas.TakeChanges();
    EXPECT_FALSE(atlas.GlyphRegion(SquareFont(3), u' ').has_value());
    EXPECT_FALSE(atlas.ImageRegion(Image(0, 5, {}, IMAGE_DEFAULT_FLAGS)).has_value());
    const Image tooWide(70, 1, std::vector<uint8_t>(70 * 4, 1), IMAGE_DEFAULT_FLAGS);
    EXPECT_FALSE(atlas.ImageRegion(tooWide).has_value());
    // A refused image is not remembered as placed either.
    EXPECT_FALSE(atlas.PlacedImage(tooWide.Serial()).has_value());
    EXPECT_TRUE(atlas.TakeChanges().blocks.empty());
}

TEST(TextureAtlas, GrowsInPowersOfTwoKeepingEveryPlaceAndAGapBetweenThem) {
    TextureAtlas atlas(1024);
    atlas.TakeChanges();
    const int startWidth = atlas.Width(), startHeight = atlas.Height();
    // One font per glyph forces a separate place for each. The fonts are kept because their glyphs
    // are asked for again after the atlas has grown.
    std::vector<std::unique_ptr<SquareFont>> fonts;
    std::vector<TextureAtlas::Block> blocks;
    bool grew = false;
    // 60 x 60 glyphs, more than the starting picture holds.
    for (int i = 0; i < 60; ++i) {
        fonts.push_back(std::make_unique<SquareFont>(60));
        ASSERT_TRUE(atlas.GlyphRegion(*fonts.back(), u'A').has_value()) << i;
        // Changes are taken after each glyph so that blocks[i] belongs to fonts[i]; the loop below
        // relies on one block per round.
        TextureAtlas::Changes changes = atlas.TakeChanges();
        grew = grew || changes.grown;
        for (auto& block : changes.blocks)
            blocks.push_back(std::move(block));
    }
    EXPECT_TRUE(grew);
    EXPECT_GT(atlas.Width() * atlas.Height(), startWidth * startHeight);
    // A power of two has a single bit set, so side & (side - 1) is 0: 512 & 511 gives 0, but 768 &
    // 767 gives 512.
    for (int side : {atlas.Width(), atlas.Height()})
        EXPECT_EQ(side & (side - 1), 0) << side;
    // Asked again after growing, every glyph is where its block was written.
    for (size_t i = 0; i < fonts.size(); ++i) {
        // Regions are fetched afresh because growth changes the fractions though the place stays:
        // texel 64 is 0.25 of a side of 256 but 0.125 of 512.
        const TextureAtlas::Place place = PlaceOf(*atlas.GlyphRegion(*fonts[i], u'A'), atlas);
        EXPECT_EQ(place.x, blocks[i].place.x);
        EXPECT_EQ(place.y, blocks[i].place.y);
        EXPECT_EQ(place.width, 60);
    }
    // Two texels of transparent white at least between any two, so filtering never mixes them.
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            const auto& a = blocks[i].place;
            const auto& b = blocks[j].place;
            // Being apart along one axis is enough. The check asks for four texels: next to a
            // block at x = 0 that is 60 wide, another may start at 64 at the earliest.
            const bool apart = a.x + a.width + 4 <= b.x || b.x + b.width + 4 <= a.x ||
                               a.y + a.height + 4 <= b.y || b.y + b.height + 4 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

} // namespace
} // namespace platform
