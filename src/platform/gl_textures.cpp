/*
 * Makes the textures that drawing samples from and keeps them with the image or font they belong
 * to. An image is uploaded whole on first use. A font gets an atlas: Prepare packs the glyphs not
 * seen before into a coverage buffer in memory and uploads it if it changed, and Region then turns
 * a glyph's slot into texture coordinates. These depend on the atlas height, so Region goes with
 * the texture from the latest Prepare.
 */
#include "platform/gl_textures.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Room between glyphs, so that filtering and the smaller mip-map levels do not pick up the
// neighbours' edges.
constexpr int GLYPH_PADDING = 2;

// 100 gives 128 and anything below 1 gives 1; the limit of 2^30 stops the doubling before int
// overflows.
int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value && power < (1 << 30))
        power *= 2;
    return power;
}

int MaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // size stays 0 if the query fails; 64 is also the height an atlas starts with.
    return std::max(size, 64);
}

void SetFiltering(GLenum minFilter, GLenum magFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

GlTexture::GlTexture(const std::shared_ptr<GlContextToken>& context, int width, int height)
    : context_(context), width_(width), height_(height) {
    glGenTextures(1, &id_);
}

GlTexture::~GlTexture() {
    if (!context_.expired()) glDeleteTextures(1, &id_);
}

bool GlTexture::BelongsTo(const std::shared_ptr<GlContextToken>& context) const {
    // An expired token locks to null, which would equal a null context without the first test.
    return !context_.expired() && context_.lock() == context;
}

std::shared_ptr<GlTexture> ImageTexture(const Image& image,
                                        const std::shared_ptr<GlContextToken>& context) {
    auto cached = std::static_pointer_cast<GlTexture>(image.backendData);
    // Within one context the kept texture is returned without comparing pixels, so changed pixels
    // are uploaded only after backendData has been emptied.
    if (cached && cached->BelongsTo(context)) return cached;
    auto texture = std::make_shared<GlTexture>(context, image.Width(), image.Height());
    glBindTexture(GL_TEXTURE_2D, texture->Id());
    GLenum filter = image.Filtered() ? GL_LINEAR : GL_NEAREST;
    SetFiltering(filter, filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Pixels().data());
    image.backendData = texture;
    return texture;
}

// A pixel size of 40 gives 320, rounded up to 512 texels wide if the GL limit allows. The width
// then stays; only the height grows.
GlyphAtlas::GlyphAtlas(const ImageFont& font, const std::shared_ptr<GlContextToken>& context)
    : context_(context), smooth_(font.Smooth()),
      width_(std::min(std::max(256, NextPowerOfTwo(font.PixelSize() * 8)), MaxTextureSize())),
      height_(64), coverage_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

bool GlyphAtlas::BelongsTo(const std::shared_ptr<GlContextToken>& context) const {
    return !context_.expired() && context_.lock() == context;
}

const std::shared_ptr<GlTexture>& GlyphAtlas::Prepare(const ImageFont& font, const Text& text) {
    for (char16_t code : text)
        if (!slots_.contains(code)) Pack(code, font.GetGlyph(code));
    // changed_ starts true, so even a text of blanks makes a texture to return.
    if (changed_) Upload();
    return texture_;
}

AtlasRegion GlyphAtlas::Region(char16_t code) const {
    auto found = slots_.find(code);
    if (found == slots_.end()) return {};
    const Slot& s = found->second;
    float w = static_cast<float>(width_);
    float h = static_cast<float>(height_);
    return {static_cast<float>(s.x) / w, static_cast<float>(s.y) / h,
            static_cast<float>(s.x + s.width) / w, static_cast<float>(s.y + s.height) / h};
}

void GlyphAtlas::Pack(char16_t code, const Glyph& glyph) {
    Slot slot{0, 0, glyph.width, glyph.height};
    bool drawable = glyph.width > 0 && glyph.height > 0 &&
                    glyph.coverage.size() >=
                        static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height) &&
                    glyph.width + 2 * GLYPH_PADDING <= width_;
    if (drawable) {
        // A glyph takes its size plus 2 texels on each side: in an atlas 256 wide, 18 glyphs of
        // width 10 fill 252, and the next starts a new shelf below the tallest of this one.
        if (shelfX_ + glyph.width + 2 * GLYPH_PADDING > width_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        int bottom = shelfY_ + glyph.height + 2 * GLYPH_PADDING;
        if (bottom > height_) Grow(bottom);
        // Grow stops at the largest texture size, so the height is compared again.
        drawable = bottom <= height_;
    }
    // The stored slot also keeps Prepare from trying the glyph again.
    if (!drawable) {
        // Nothing to draw (a blank) or no room for it: the glyph keeps an empty slot.
        slots_[code] = Slot{};
        return;
    }
    slot.x = shelfX_ + GLYPH_PADDING;
    slot.y = shelfY_ + GLYPH_PADDING;
    for (int row = 0; row < glyph.height; ++row)
        std::memcpy(&coverage_[static_cast<size_t>(slot.y + row) * static_cast<size_t>(width_) +
                               static_cast<size_t>(slot.x)],
                    &glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width)],
                    static_cast<size_t>(glyph.width));
    shelfX_ += glyph.width + 2 * GLYPH_PADDING;
    shelfHeight_ = std::max(shelfHeight_, glyph.height + 2 * GLYPH_PADDING);
    slots_[code] = slot;
    changed_ = true;
}

void GlyphAtlas::Grow(int atLeastHeight) {
    int height = std::min(NextPowerOfTwo(atLeastHeight), MaxTextureSize());
    if (height <= height_) return;
    // As the width is fixed, added rows go at the end and the packed glyphs stay in place.
    coverage_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height), 0);
    height_ = height;
    // A new texture: a batch still waiting to be drawn keeps the old one and its coordinates.
    texture_.reset();
}

void GlyphAtlas::Upload() {
    auto context = context_.lock();
    // Without growth the same texture is filled again, though a waiting batch may still use it:
    // packed glyphs never move.
    if (!texture_) texture_ = std::make_shared<GlTexture>(context, width_, height_);
    glBindTexture(GL_TEXTURE_2D, texture_->Id());
    if (smooth_)
        SetFiltering(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    else
        SetFiltering(GL_NEAREST, GL_NEAREST);
    // Coverage is the alpha of a white glyph; the vertex colour tints it.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 coverage_.data());
    // The smooth filter reads the smaller levels, so they are rebuilt after each upload of level
    // 0.
    if (smooth_) glGenerateMipmap(GL_TEXTURE_2D);
    changed_ = false;
}

GlyphAtlas& FontAtlas(const ImageFont& font, const std::shared_ptr<GlContextToken>& context) {
    auto cached = std::static_pointer_cast<GlyphAtlas>(font.backendData);
    // A new context gets a new atlas, which packs its glyphs afresh; backendData keeps it alive
    // for the returned reference.
    if (!cached || !cached->BelongsTo(context)) {
        cached = std::make_shared<GlyphAtlas>(font, context);
        font.backendData = cached;
    }
    return *cached;
}

} // namespace platform
