#pragma once
// GL textures for images and fonts, made on first use and cached in the object's backendData
// slot. Each texture remembers the GL context it was made in: a texture of a context that has
// been closed is never deleted through GL (there is no context to do it) and is made again in
// the next one. Image pixels are uploaded as straight (not premultiplied) alpha; a font's
// glyphs are packed into one coverage texture that grows as new characters are drawn.
#include "platform/font.h"
#include "platform/image.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

// Lives exactly as long as a GL context; textures hold it weakly.
struct GlContextToken {};

class GlTexture {
  public:
    GlTexture(const std::shared_ptr<GlContextToken>& context, int width, int height);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool BelongsTo(const std::shared_ptr<GlContextToken>& context) const;

  private:
    std::weak_ptr<GlContextToken> context_;
    GLuint id_ = 0;
    int width_;
    int height_;
};

// The image's texture in this context, uploaded on first use.
std::shared_ptr<GlTexture> ImageTexture(const Image& image,
                                        const std::shared_ptr<GlContextToken>& context);

// Where one glyph lies in its font's atlas, in texture coordinates.
struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class GlyphAtlas {
  public:
    GlyphAtlas(const ImageFont& font, const std::shared_ptr<GlContextToken>& context);

    // Makes sure every glyph of the text is packed and uploaded, then returns the texture to
    // draw the text with. Valid until the next Prepare.
    const std::shared_ptr<GlTexture>& Prepare(const ImageFont& font, const Text& text);
    // The region of a glyph packed by the last Prepare; an empty region if it did not fit.
    AtlasRegion Region(char16_t code) const;
    bool BelongsTo(const std::shared_ptr<GlContextToken>& context) const;

  private:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void Pack(char16_t code, const Glyph& glyph);
    void Grow(int atLeastHeight);
    void Upload();

    std::weak_ptr<GlContextToken> context_;
    bool smooth_;
    int width_;
    int height_;
    std::vector<uint8_t> coverage_;
    std::unordered_map<char16_t, Slot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool changed_ = true;
    std::shared_ptr<GlTexture> texture_;
};

// The font's atlas in this context, made on first use.
GlyphAtlas& FontAtlas(const ImageFont& font, const std::shared_ptr<GlContextToken>& context);

} // namespace platform
