// Checks the shipped assets through the loaders the game uses, so a regenerated image or sound
// that the game could not read, or that lost its shape or its voice, fails here, not on screen.
#include "platform/audio/audio.h"
#include "platform/image/image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace platform {
namespace {

const std::string ASSETS = CADEXA_ASSETS_DIR;

// The channels are held as int, not as bytes, so that they print as numbers. The defaulted
// comparison covers all four, so two fully transparent pixels of different colour are not equal.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rgba.
// Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Rgba& p, std::ostream* os) {
    *os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

Rgba PixelAt(const Image& image, int x, int y) {
    // Four bytes a pixel, row after row without padding: in an image 20 wide, pixel (3, 1) starts
    // at byte (20 + 3) * 4 = 92. Nothing checks the range here, so callers first make sure of the
    // image's size.
    const uint8_t* p = &image.Pixels()[static_cast<size_t>(y * image.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Image> LoadAssetImage(const std::string& name) {
    return LoadImage(ASSETS + "/Img/" + name);
}

TEST(ShadowImage, IsABlackRampThatEndsInTransparentWhite) {
    // Nineteen values for twenty pixels: the last pixel has another colour and is checked on its
    // own below.
    const std::array<int, 19> alphas = {250, 242, 230, 217, 204, 191, 179, 166, 153, 140,
                                        128, 115, 102, 89,  77,  64,  51,  26,  13};
    auto image = LoadAssetImage("shadow.png");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), 20);
    ASSERT_EQ(image->Height(), 1);
    for (size_t x = 0; x < alphas.size(); ++x)
        EXPECT_EQ(PixelAt(*image, static_cast<int>(x), 0), (Rgba{0, 0, 0, alphas[x]}))
            << "pixel " << x;
    // Colour counts even at alpha 0, so transparent black in this place would fail.
    EXPECT_EQ(PixelAt(*image, 19, 0), (Rgba{255, 255, 255, 0}));
}

struct IconCase {
    const char* name;
    int width;
    int height;
};

class IconImage : public testing::TestWithParam<IconCase> {};

TEST_P(IconImage, IsAGreyShapeOfItsSizeInsideATransparentBorder) {
    auto image = LoadAssetImage(GetParam().name);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), GetParam().width);
    ASSERT_EQ(image->Height(), GetParam().height);
    const int right = image->Width() - 1;
    const int bottom = image->Height() - 1;
    // Counts only pixels of alpha 255; the partly transparent ones of a smoothed edge are left
    // out.
    int opaque = 0;
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            Rgba p = PixelAt(*image, x, y);
            if (x == 0 || y == 0 || x == right || y == bottom) {
                EXPECT_EQ(p.a, 0) << "border pixel " << x << ", " << y;
            }
            // Holds for every pixel, the transparent border included.
            EXPECT_TRUE(p.r == p.g && p.g == p.b) << "pixel " << x << ", " << y << " is not grey";
            opaque += p.a == 255;
        }
    }
    // An entirely transparent image would pass the border and grey checks; this is what rejects
    // it.
    EXPECT_GT(opaque, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconImage,
    testing::Values(IconCase{"speaker-0.png", 53, 60}, IconCase{"speaker-1.png", 53, 60},
                    IconCase{"speaker-2.png", 53, 60}, IconCase{"speaker-3.png", 53, 60},
                    IconCase{"speed-1.png", 64, 64}, IconCase{"speed-2.png", 64, 64},
                    IconCase{"speed-3.png", 64, 64}, IconCase{"speed-4.png", 64, 64}),
    [](const testing::TestParamInfo<IconCase>& test) {
        // Test names may hold only letters, digits and underscores, so "speaker-0.png" becomes
        // "speaker_0". The file name must contain a dot: without one, find gives npos and resize
        // throws.
        std::string name = test.param.name;
        name.resize(name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Total alpha: how much is drawn. Each icon in a series adds an arc or a chevron.
long Ink(const std::string& name) {
    auto image = LoadAssetImage(name);
    // No image can give this value, as a sum of alphas is at least 0.
    if (!image) return -1;
    long sum = 0;
    // Byte 3 is the alpha of the first pixel, and each step of four lands on the next alpha.
    for (size_t i = 3; i < image->Pixels().size(); i += 4)
        sum += image->Pixels()[i];
    return sum;
}

TEST(IconSeries, DrawMoreWavesAndMoreChevronsAsTheyRise) {
    const std::array<std::array<const char*, 4>, 2> series = {
        {{"speaker-0.png", "speaker-1.png", "speaker-2.png", "speaker-3.png"},
         {"speed-1.png", "speed-2.png", "speed-3.png", "speed-4.png"}}};
    // Neighbours are compared, three pairs a series, and strictly: two icons with equal ink fail.
    for (const auto& names : series)
        for (size_t i = 1; i < names.size(); ++i)
            EXPECT_LT(Ink(names[i - 1]), Ink(names[i])) << names[i - 1] << " vs " << names[i];
}

class DigitSound : public testing::TestWithParam<const char*> {};

TEST_P(DigitSound, DecodesToAShortAudibleWord) {
    auto sound = LoadSound(ASSETS + "/Sound/" + GetParam() + ".ogg");
    ASSERT_NE(sound, nullptr);
    // Kept as int because the magnitude of the lowest sample, 32768, does not fit in 16 bits.
    int peak = 0;
    for (int16_t sample : sound->Samples())
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 8000) << "too quiet to be heard over the game";
    // A frame holds one sample for each channel, so the length does not depend on the number of
    // channels. At 44100 frames a second the limits below are 6615 and 11025 frames.
    const double seconds = static_cast<double>(sound->Frames()) / AUDIO_RATE;
    // No spoken word is shorter.
    EXPECT_GT(seconds, 0.15);
    // At the default pace the preview presses the next key from 180 ms after this one on: a
    // longer word would lose more than its fading end.
    EXPECT_LT(seconds, 0.25);
}

INSTANTIATE_TEST_SUITE_P(Keys, DigitSound,
                         testing::Values("0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "point"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return std::string(test.param);
                         });

} // namespace
} // namespace platform
