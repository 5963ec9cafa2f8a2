// Writes the eight slider icons (slider_icons.h) as PNG files into the folder named, assets/Img
// when run by `cmake --build BUILD --target icons`: each rendered at its own size by the renderer
// the game uses when it draws them larger, so the shipped images and the game's icons are one.
#include "cadexa/icon_raster.h"
#include "cadexa/slider_icons.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <png.h>
#include <string>
#include <vector>

namespace {

// Grey and alpha: every pixel of an icon carries the icons' one grey, so the file needs no more.
bool WritePng(const std::filesystem::path& path, const cadexa::RasterIcon& icon) {
    std::vector<uint8_t> greyAlpha;
    for (size_t i = 0; i < icon.rgba.size(); i += 4) {
        if (icon.rgba[i] != icon.rgba[i + 1] || icon.rgba[i] != icon.rgba[i + 2]) {
            std::fprintf(stderr, "make_icons: %s is not grey\n", path.c_str());
            return false;
        }
        greyAlpha.insert(greyAlpha.end(), {icon.rgba[i], icon.rgba[i + 3]});
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(icon.width);
    image.height = static_cast<png_uint_32>(icon.height);
    image.format = PNG_FORMAT_GA;
    if (png_image_write_to_file(&image, path.c_str(), 0, greyAlpha.data(), 0, nullptr)) return true;
    std::fprintf(stderr, "make_icons cannot write %s: %s\n", path.c_str(), image.message);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const cadexa::NamedIcon& icon : cadexa::SliderIcons())
        if (!WritePng(folder / (icon.name + ".png"), cadexa::RasteriseIcon(icon.drawing, 1.0, 1.0)))
            return 1;
    return 0;
}
