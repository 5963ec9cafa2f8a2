/*
 * Checks that PNG files of every colour type decode to 8-bit RGBA and that broken ones give no
 * image. A recipe is encoded to PNG bytes by the test encoder, registered as an embedded file by
 * Decode and loaded through LoadImage, whose pixels are compared with a table. Further tests cover
 * loading from disk, truncated or corrupted data, excessive sizes and the Image constructor.
 */
#include "platform/files/embedded_files.h"
#include "platform/files/files.h"
#include "platform/image/image.h"
#include "png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

namespace platform {
namespace {

using testing_support::EncodePng;
using testing_support::PngRecipe;

// Decodes the recipe's file through the embedded-file path, as the game loads its images.
std::shared_ptr<Image> Decode(const Bytes& file, int flags) {
    static std::vector<std::unique_ptr<Bytes>> keep; // registered bytes must outlive the test
    // Each file is a separate heap object, so the vector can grow without moving the Bytes that
    // were registered earlier.
    keep.push_back(std::make_unique<Bytes>(file));
    // The count gives every call a new name (image-1, image-2 and so on), so no call can load the
    // bytes of an earlier one.
    std::string name = "test/image-" + std::to_string(keep.size()) + ".png";
    RegisterEmbeddedFile(name, *keep.back());
    return LoadImage("incbin::" + name, flags);
}

// One row of the decoding table. The text in what becomes part of the test's name, and expected
// needs four bytes for each pixel, row by row.
struct DecodeCase {
    const char* what;
    PngRecipe recipe;
    int flags;
    std::vector<uint8_t> expected; // RGBA of every pixel
};

class ImageDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecodeTest, GivesEightBitRgba) {
    const DecodeCase& c = GetParam();
    Bytes file = EncodePng(c.recipe);
    // An empty file means the encoder refused the recipe, so a faulty table entry is not mistaken
    // for a decoding error.
    ASSERT_FALSE(file.empty());
    auto image = Decode(file, c.flags);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), c.recipe.width);
    EXPECT_EQ(image->Height(), c.recipe.height);
    EXPECT_EQ(image->Flags(), c.flags);
    EXPECT_EQ(image->Pixels(), c.expected);
}

PngRecipe Png(int width, int height, int colorType, int bitDepth, Bytes rows, Bytes palette = {},
              Bytes transparency = {}) {
    PngRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.colorType = colorType;
    recipe.bitDepth = bitDepth;
    recipe.rows = std::move(rows);
    recipe.palette = std::move(palette);
    recipe.transparency = std::move(transparency);
    return recipe;
}

// The rows stay in plain top-to-bottom order; the encoder rearranges them for the interlacing
// passes when it writes the file.
PngRecipe Interlaced(PngRecipe recipe) {
    recipe.interlaced = true;
    return recipe;
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within the suite.
std::string CaseName(const testing::TestParamInfo<DecodeCase>& test) {
    return test.param.what;
}

constexpr int RGB = PNG_COLOR_TYPE_RGB;
constexpr int RGBA = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int GREY = PNG_COLOR_TYPE_GRAY;
constexpr int GREY_ALPHA = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int PALETTE = PNG_COLOR_TYPE_PALETTE;
// With this flag a pure black pixel becomes transparent, but only in a file with no transparency
// of its own. An alpha channel, palette alphas or a colour key switch the masking off, and black
// then keeps the alpha the file gives it.
constexpr int MASKED = IMAGE_MASKED;
constexpr int PLAIN = 0;

// Samples are reduced to their high byte without rounding, so 0x12FF gives 0x12 and 0x7FFF gives
// 0x7F. Samples below 8 bits are stretched to the full range: the bits 101 become 255, 0, 255, the
// leftmost pixel being the highest bit. A list of palette alphas may be shorter than the palette:
// with {255, 40} for three colours, the third is opaque.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, ImageDecodeTest,
    testing::Values(DecodeCase{"Rgba8KeepsItsAlphaAndItsBlack",
                               Png(2, 1, RGBA, 8, {0, 0, 0, 128, 10, 20, 30, 255}),
                               MASKED,
                               {0, 0, 0, 128, 10, 20, 30, 255}},
                    DecodeCase{"Rgb8MaskedTurnsOnlyPureBlackTransparent",
                               Png(3, 1, RGB, 8, {0, 0, 0, 0, 0, 1, 200, 100, 50}),
                               MASKED,
                               {0, 0, 0, 0, 0, 0, 1, 255, 200, 100, 50, 255}},
                    DecodeCase{"Rgb8UnmaskedIsOpaque",
                               Png(2, 1, RGB, 8, {0, 0, 0, 200, 100, 50}),
                               PLAIN,
                               {0, 0, 0, 255, 200, 100, 50, 255}},
                    // Samples 0x12FF, 0x0080, 0xFFFF, 0x80FF, then black with alpha 250 * 257.
                    DecodeCase{"Rgba16KeepsTheHighByteOfEachChannel",
                               Png(2, 1, RGBA, 16,
                                   {0x12, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0x80, 0xFF, //
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFA, 0xFA}),
                               MASKED,
                               {0x12, 0x00, 0xFF, 0x80, 0, 0, 0, 250}},
                    DecodeCase{"Rgb16MaskedTurnsBlackTransparent",
                               Png(2, 1, RGB, 16, {0, 0, 0, 0, 0, 0, 0xAB, 0xCD, 0, 0, 0, 0}),
                               MASKED,
                               {0, 0, 0, 0, 0xAB, 0, 0, 255}},
                    DecodeCase{"GreyExpandsToThreeChannels",
                               Png(2, 1, GREY, 8, {0, 77}),
                               MASKED,
                               {0, 0, 0, 0, 77, 77, 77, 255}},
                    DecodeCase{"GreyOneBitExpandsToFullScale",
                               Png(3, 1, GREY, 1, {0b10100000}),
                               PLAIN,
                               {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
                    DecodeCase{"Grey16KeepsTheHighByte",
                               Png(1, 1, GREY, 16, {0x7F, 0xFF}),
                               PLAIN,
                               {0x7F, 0x7F, 0x7F, 255}},
                    DecodeCase{"GreyAlphaKeepsItsBlack",
                               Png(2, 1, GREY_ALPHA, 8, {0, 255, 90, 60}),
                               MASKED,
                               {0, 0, 0, 255, 90, 90, 90, 60}},
                    DecodeCase{"PaletteWithoutTransparencyIsMasked",
                               Png(2, 1, PALETTE, 8, {1, 0}, {0, 0, 0, 250, 0, 5}),
                               MASKED,
                               {250, 0, 5, 255, 0, 0, 0, 0}},
                    DecodeCase{
                        "PaletteTransparencyCountsAsAlpha",
                        Png(3, 1, PALETTE, 8, {0, 1, 2}, {0, 0, 0, 9, 9, 9, 1, 2, 3}, {255, 40}),
                        MASKED,
                        {0, 0, 0, 255, 9, 9, 9, 40, 1, 2, 3, 255}},
                    DecodeCase{"ColourKeyCountsAsAlpha",
                               Png(2, 1, RGB, 8, {0, 0, 0, 5, 6, 7}, {}, {5, 6, 7}),
                               MASKED,
                               {0, 0, 0, 255, 5, 6, 7, 0}},
                    DecodeCase{"InterlacedRowsComeOutInOrder",
                               Interlaced(Png(3, 3, GREY, 8, {0, 10, 20, 30, 40, 50, 60, 70, 80})),
                               PLAIN,
                               {0,  0,  0,  255, 10, 10, 10, 255, 20, 20, 20, 255,
                                30, 30, 30, 255, 40, 40, 40, 255, 50, 50, 50, 255,
                                60, 60, 60, 255, 70, 70, 70, 255, 80, 80, 80, 255}}),
    CaseName);

// 4 x 4 pixels of 3 bytes make the 48 bytes; none is black, so masking leaves the picture opaque.
Bytes SmallRgbFile() {
    return EncodePng(Png(4, 4, RGB, 8, Bytes(48, 0x55)));
}

TEST(ImageLoad, ReadsFilesFromDiskWithTheDefaultFlags) {
    std::string path = testing::TempDir() + "cadexa-image-test.png";
    ASSERT_TRUE(WriteFileAtomic(path, SmallRgbFile()));
    auto image = LoadImage(path);
    // The file is removed before the checks, because a failing ASSERT_TRUE returns at once and
    // would leave it on disk.
    std::remove(path.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Flags(), IMAGE_DEFAULT_FLAGS);
    EXPECT_TRUE(image->Filtered());
    EXPECT_EQ(image->HandleX(), 0.0f);
    EXPECT_EQ(image->HandleY(), 0.0f);
}

TEST(ImageLoad, GivesNoImageForMissingOrDamagedFiles) {
    Bytes good = SmallRgbFile();
    // The intact file must load first; only then do the failures below say something about the
    // damage.
    ASSERT_TRUE(Decode(good, IMAGE_MASKED));

    EXPECT_FALSE(LoadImage("no-such-image.png"));
    EXPECT_FALSE(LoadImage("incbin::test/no-such-image.png"));
    EXPECT_FALSE(Decode({}, IMAGE_MASKED));
    EXPECT_FALSE(Decode(Bytes(good.begin(), good.begin() + 8), IMAGE_MASKED)); // signature only
    EXPECT_FALSE(Decode(Bytes(good.begin(), good.begin() + good.size() / 2), IMAGE_MASKED));
    // The closing IEND chunk takes 12 bytes: length, type and checksum, with no data. All pixels
    // are still there, so a complete picture without its end is refused too.
    EXPECT_FALSE(Decode(Bytes(good.begin(), good.end() - 12), IMAGE_MASKED)); // no IEND
    // The first byte comes out as 11, not the 0x89 that starts every PNG signature.
    Bytes garbage(200);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    EXPECT_FALSE(Decode(garbage, IMAGE_MASKED));
    Bytes damaged = good;
    // Counted from the end, 12 bytes belong to IEND and 4 to the checksum of the image data, so
    // the 20th last byte is still within the compressed data.
    damaged[damaged.size() - 20] ^= 0xFF; // inside the image data: its checksum fails
    EXPECT_FALSE(Decode(damaged, IMAGE_MASKED));
}

TEST(ImageLoad, RefusesImagesTooLargeToBeReal) {
    // A header that claims 100000 x 1 pixels with almost no data behind it.
    Bytes file = EncodePng(Png(100000, 1, GREY, 8, Bytes(100000, 0)));
    // The encoder itself accepts this width, so the refusal below comes from loading.
    ASSERT_FALSE(file.empty());
    EXPECT_FALSE(Decode(file, 0));
}

TEST(Image, ConstructorKeepsExactlyWidthTimesHeightPixels) {
    // Four bytes fill one pixel of the four; the constructor pads the rest with zeros up to 2 * 2
    // * 4 = 16 bytes.
    Image shortData(2, 2, {1, 2, 3, 4}, 0);
    EXPECT_EQ(shortData.Pixels().size(), 16u);
    EXPECT_EQ(shortData.Pixels()[0], 1);
    EXPECT_EQ(shortData.Pixels()[15], 0);
    // A negative width counts as 0, so no pixels remain and the data passed in is dropped.
    Image negative(-3, 5, {1, 2, 3, 4}, 0);
    EXPECT_EQ(negative.Width(), 0);
    EXPECT_TRUE(negative.Pixels().empty());
}

} // namespace
} // namespace platform
