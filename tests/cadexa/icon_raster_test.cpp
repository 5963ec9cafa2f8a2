#include "cadexa/icon_raster.h"
#include "cadexa/slider_icons.h"
#include "platform/image/image.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace cadexa {
namespace {

struct IconCase {
    const char* file; // in assets/Img
    IconDrawing shapes;
};

void PrintTo(const IconCase& c, std::ostream* out) {
    *out << c.file;
}

const IconCase ICONS[] = {
    {"speaker-0", SpeakerIcon(0)}, {"speaker-1", SpeakerIcon(1)}, {"speaker-2", SpeakerIcon(2)},
    {"speaker-3", SpeakerIcon(3)}, {"speed-1", SpeedIcon(1)},     {"speed-2", SpeedIcon(2)},
    {"speed-3", SpeedIcon(3)},     {"speed-4", SpeedIcon(4)},
};

// The icon tool writes the images under these names from these drawings.
TEST(SliderIcons, areTheEightShippedImagesInOrder) {
    const std::vector<NamedIcon> icons = SliderIcons();
    ASSERT_EQ(icons.size(), std::size(ICONS));
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].name, ICONS[i].file);
        EXPECT_EQ(icons[i].drawing.width, ICONS[i].shapes.width) << ICONS[i].file;
        EXPECT_EQ(icons[i].drawing.shapes.size(), ICONS[i].shapes.shapes.size()) << ICONS[i].file;
    }
}

uint8_t Alpha(const RasterIcon& icon, int32_t x, int32_t y) {
    return icon
        .rgba[(static_cast<size_t>(y) * static_cast<size_t>(icon.width) + static_cast<size_t>(x)) *
                  4 +
              3];
}

// Pixels an edge passes through: neither clear nor wholly covered.
int32_t EdgePixels(const std::vector<uint8_t>& rgba) {
    int32_t count = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
        count += rgba[i] != 0 && rgba[i] != 255;
    return count;
}

// The alpha of `image` stretched by the factors with bilinear filtering, as a drawing layer
// scales a bitmap: what the icons looked like before they were rendered at their size.
std::vector<uint8_t> Stretched(const RasterIcon& image, const RasterIcon& size) {
    std::vector<uint8_t> rgba(size.rgba.size());
    const double fx = static_cast<double>(image.width) / size.width;
    const double fy = static_cast<double>(image.height) / size.height;
    auto at = [&](int32_t x, int32_t y) {
        return static_cast<double>(
            Alpha(image, std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1)));
    };
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x) {
            const double u = (x + 0.5) * fx - 0.5;
            const double v = (y + 0.5) * fy - 0.5;
            const auto x0 = static_cast<int32_t>(std::floor(u));
            const auto y0 = static_cast<int32_t>(std::floor(v));
            const double tx = u - x0;
            const double ty = v - y0;
            const double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
            const double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(size.width) +
                  static_cast<size_t>(x)) *
                     4 +
                 3] = static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
        }
    return rgba;
}

class Icon : public testing::TestWithParam<IconCase> {};

// The shipped images come from the icon tool; the game's own rendering of the same shapes at
// their size must not differ in a single pixel, or a resized window would change the icons.
TEST_P(Icon, renderedAtItsOwnSizeIsTheShippedImage) {
    const auto shipped =
        platform::LoadImage(std::string(CADEXA_ASSETS_DIR) + "/Img/" + GetParam().file + ".png", 0);
    ASSERT_NE(shipped, nullptr);
    const RasterIcon rendered = RasteriseIcon(GetParam().shapes, 1.0, 1.0);

    ASSERT_EQ(rendered.width, shipped->Width());
    ASSERT_EQ(rendered.height, shipped->Height());
    EXPECT_EQ(rendered.handleX, shipped->Width() / 2);
    EXPECT_EQ(rendered.handleY, shipped->Height());
    int32_t differing = 0;
    for (size_t i = 0; i < rendered.rgba.size(); ++i)
        differing += rendered.rgba[i] != shipped->Pixels()[i];
    EXPECT_EQ(differing, 0);
}

struct Scale {
    double x, y;
};

// Doubled and for the larger windows' own factors (1000 x 800, 1920 x 1080, 3840 x 2160).
const Scale SCALES[] = {{2.0, 2.0},
                        {1000 / 700.0, 800 / 600.0},
                        {1920 / 700.0, 1080 / 600.0},
                        {3840 / 700.0, 2160 / 600.0}};

// Rendered larger, an icon covers what the stretched image covered, stands on the same point,
// and its edges stay one pixel wide: the pixels they cross grow with the outline's length, as
// the scale, where a stretched bitmap's soft band grows with its width too (four to forty times
// as many pixels at these scales).
TEST_P(Icon, renderedLargerKeepsItsPlaceAndSharpEdges) {
    const RasterIcon one = RasteriseIcon(GetParam().shapes, 1.0, 1.0);
    const int32_t edgeAtOne = EdgePixels(one.rgba);
    for (const Scale& scale : SCALES) {
        SCOPED_TRACE(testing::Message() << scale.x << " x " << scale.y);
        const RasterIcon large = RasteriseIcon(GetParam().shapes, scale.x, scale.y);
        // The handle rounds to a pixel and the far edge rounds up.
        EXPECT_NEAR(large.width, one.width * scale.x, 1.5);
        EXPECT_NEAR(large.height, one.height * scale.y, 1.5);
        EXPECT_NEAR(large.handleX, one.handleX * scale.x, 0.5);
        EXPECT_EQ(large.handleY, large.height);

        // Half as much again for the margin: the dot's outline is a little thin at scale 1.
        const double longer = std::max(scale.x, scale.y);
        const int32_t bound = static_cast<int32_t>(std::ceil(edgeAtOne * longer * 1.5));
        EXPECT_LE(EdgePixels(large.rgba), bound);
        // The bound tells the two apart: the stretched bitmap exceeds it.
        EXPECT_GT(EdgePixels(Stretched(one, large)), bound);
    }
}

// Averaged back over each 2 x 2 block, the doubled icon is the icon at its own size, up to
// the sampling of edge pixels: the shapes are scaled around the right point.
TEST_P(Icon, doubledAndAveragedBackIsTheIconAtItsOwnSize) {
    const RasterIcon one = RasteriseIcon(GetParam().shapes, 1.0, 1.0);
    const RasterIcon doubled = RasteriseIcon(GetParam().shapes, 2.0, 2.0);
    ASSERT_EQ(doubled.width, 2 * one.width);
    ASSERT_EQ(doubled.height, 2 * one.height);
    int32_t worst = 0;
    for (int32_t y = 0; y < one.height; ++y)
        for (int32_t x = 0; x < one.width; ++x) {
            const int32_t sum = Alpha(doubled, 2 * x, 2 * y) + Alpha(doubled, 2 * x + 1, 2 * y) +
                                Alpha(doubled, 2 * x, 2 * y + 1) +
                                Alpha(doubled, 2 * x + 1, 2 * y + 1);
            worst = std::max(worst, std::abs((sum + 2) / 4 - Alpha(one, x, y)));
        }
    // One of the 64 sub-samples is 4 of 255; an edge pixel's estimate may be a few off.
    EXPECT_LE(worst, 20);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Icon, testing::ValuesIn(ICONS),
                         [](const testing::TestParamInfo<IconCase>& test) {
                             std::string name = test.param.file;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The colour never changes, so that filtering can only soften the edge, never darken it.
TEST(IconRaster, everyPixelCarriesTheIconsGreyWhateverItsAlpha) {
    const RasterIcon icon = RasteriseIcon(SpeakerIcon(3), 1920 / 700.0, 1080 / 600.0);
    bool clear = false;
    bool solid = false;
    for (size_t i = 0; i < icon.rgba.size(); i += 4) {
        ASSERT_EQ(icon.rgba[i], ICON_GREY);
        ASSERT_EQ(icon.rgba[i + 1], ICON_GREY);
        ASSERT_EQ(icon.rgba[i + 2], ICON_GREY);
        clear = clear || icon.rgba[i + 3] == 0;
        solid = solid || icon.rgba[i + 3] == 255;
    }
    EXPECT_TRUE(clear);
    EXPECT_TRUE(solid);
}

} // namespace
} // namespace cadexa
