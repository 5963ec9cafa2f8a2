/*
 * Collects shapes, images and text as triangles in one vertex list and hands them to OpenGL in the
 * order they were drawn. A Draw call with something to show first passes through Use, which
 * flushes when the texture, blend mode or clip rectangle differs from the batch's, and then
 * appends its vertices. Flush uploads the list, applies the batch's state and draws. Clear and
 * ReadPixels flush first, so they act on everything drawn before them.
 */
#include "platform/gl_backend.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

// Narrows 64-bit sums for GL, which takes int: a plain cast of a value beyond int's range would
// change it, even its sign.
int ClampToInt(int64_t value) {
    constexpr int64_t LIMIT = 1 << 30;
    return static_cast<int>(std::clamp(value, -LIMIT, LIMIT));
}

constexpr AtlasRegion WHOLE_TEXTURE{0, 0, 1, 1};

} // namespace

std::unique_ptr<GlBackend> GlBackend::Create(int width, int height, std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    GlProgram program = CompileDrawProgram(error);
    if (program.id == 0) return nullptr;
    return std::unique_ptr<GlBackend>(new GlBackend(width, height, program));
}

GlBackend::GlBackend(int width, int height, GlProgram program)
    : width_(width), height_(height), program_(program) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // Bound before the attribute calls, because glVertexAttribPointer records the buffer bound at
    // that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(ATTRIBUTE_POSITION, 2, offsetof(Vertex, x));
    attribute(ATTRIBUTE_TEXCOORD, 2, offsetof(Vertex, u));
    attribute(ATTRIBUTE_COLOUR, 4, offsetof(Vertex, red));

    glUseProgram(program_.id);
    glUniform2f(program_.screenSize, static_cast<float>(width), static_cast<float>(height));
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);

    // Solid shapes sample this one white texel, so they batch like images.
    white_ = std::make_shared<GlTexture>(context_, 1, 1);
    glBindTexture(GL_TEXTURE_2D, white_->Id());
    // The default minifying filter reads mip-maps, and with only level 0 present the texture would
    // be incomplete and sample black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    vertices_.reserve(4096);
}

GlBackend::~GlBackend() {
    // context_ is still alive here, so a texture let go by its last holder is deleted through GL;
    // those cached in images and fonts stay until their owners drop them.
    batchTexture_.reset();
    white_.reset();
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_.id);
}

GlBackend::Colour GlBackend::ColourOf(const DrawState& state) {
    return {static_cast<float>(state.ClampedRed()) / 255.0f,
            static_cast<float>(state.ClampedGreen()) / 255.0f,
            static_cast<float>(state.ClampedBlue()) / 255.0f, state.ClampedAlpha()};
}

void GlBackend::Use(const std::shared_ptr<GlTexture>& texture, const DrawState& state) {
    if (texture == batchTexture_ && state.blend == batchBlend_ && state.viewport == batchViewport_)
        return;
    // Before the three fields change, since Flush draws the waiting vertices with them.
    Flush();
    batchTexture_ = texture;
    batchBlend_ = state.blend;
    batchViewport_ = state.viewport;
}

void GlBackend::AddVertex(Point p, float u, float v, Colour c) {
    vertices_.push_back({p.x, p.y, u, v, c.red, c.green, c.blue, c.alpha});
}

// Splits the quad into triangles 0-1-2 and 0-2-3; the corners run around the shape, starting at
// the region's u0, v0.
void GlBackend::AddQuad(const Quad& quad, const AtlasRegion& r, Colour colour) {
    const Point* p = quad.corners;
    AddVertex(p[0], r.u0, r.v0, colour);
    AddVertex(p[1], r.u1, r.v0, colour);
    AddVertex(p[2], r.u1, r.v1, colour);
    AddVertex(p[0], r.u0, r.v0, colour);
    AddVertex(p[2], r.u1, r.v1, colour);
    AddVertex(p[3], r.u0, r.v1, colour);
}

void GlBackend::DrawImage(const Image& image, float x, float y, const DrawState& state) {
    // Four bytes a pixel: a 2 by 3 image needs 24. With fewer, the upload would read past the end
    // of the pixels.
    size_t needed = static_cast<size_t>(std::max(image.Width(), 0)) *
                    static_cast<size_t>(std::max(image.Height(), 0)) * 4;
    if (needed == 0 || image.Pixels().size() < needed) return;
    Use(ImageTexture(image, context_), state);
    AddQuad(ImageQuad(image, x, y, state), WHOLE_TEXTURE, ColourOf(state));
}

void GlBackend::DrawRect(float x, float y, float width, float height, const DrawState& state) {
    Use(white_, state);
    AddQuad(RectQuad(x, y, width, height, state), WHOLE_TEXTURE, ColourOf(state));
}

void GlBackend::DrawOval(float x, float y, float width, float height, const DrawState& state) {
    Use(white_, state);
    ovalScratch_.clear();
    OvalTriangles(x, y, width, height, state, ovalScratch_);
    Colour colour = ColourOf(state);
    for (Point p : ovalScratch_)
        AddVertex(p, 0.5f, 0.5f, colour);
}

void GlBackend::DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) {
    Use(white_, state);
    AddQuad(LineQuad(x1, y1, x2, y2, state), WHOLE_TEXTURE, ColourOf(state));
}

void GlBackend::DrawText(const Text& text, float x, float y, const DrawState& state) {
    if (!state.font || text.empty()) return;
    const ImageFont& font = *state.font;
    GlyphAtlas& atlas = FontAtlas(font, context_);
    // Prepare comes first: it may replace the atlas texture as it grows, and Region then measures
    // by the new height. Use sees the new texture and flushes the vertices that still refer to the
    // old one.
    Use(atlas.Prepare(font, text), state);
    Colour colour = ColourOf(state);
    int pen = 0;
    for (char16_t code : text) {
        const Glyph& glyph = font.GetGlyph(code);
        if (glyph.width > 0 && glyph.height > 0)
            AddQuad(GlyphQuad(glyph, pen, x, y, state), atlas.Region(code), colour);
        // Blanks add no quad but still move the pen.
        pen += glyph.advance;
    }
}

void GlBackend::ApplyBatchState() {
    if (batchBlend_ == BlendMode::Alpha) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glUniform1i(program_.masked, batchBlend_ == BlendMode::Mask ? 1 : 0);
    // The clip rectangle is in window pixels with y down; GL counts rows from the bottom.
    const Viewport& v = batchViewport_;
    // In a window 480 high, a clip at y 10 with height 100 starts 370 from the bottom. Summed in
    // 64 bits so that extreme clip values do not wrap.
    int64_t bottom = static_cast<int64_t>(height_) - v.y - v.height;
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative width or height, so these become an empty clip.
    glScissor(ClampToInt(v.x), ClampToInt(bottom), std::max(v.width, 0), std::max(v.height, 0));
    glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_->Id() : white_->Id());
}

void GlBackend::Flush() {
    if (vertices_.empty()) return;
    // ApplyBatchState sets a uniform, which goes to the program in use, so this must precede it.
    glUseProgram(program_.id);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    ApplyBatchState();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void GlBackend::Clear(int red, int green, int blue) {
    Flush();
    // glClear obeys the scissor; the next ApplyBatchState turns it on again.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>(std::clamp(red, 0, 255)) / 255.0f,
                 static_cast<float>(std::clamp(green, 0, 255)) / 255.0f,
                 static_cast<float>(std::clamp(blue, 0, 255)) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> GlBackend::ReadPixels(int x, int y, int width, int height) {
    Flush();
    if (width <= 0 || height <= 0) return {};
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, ClampToInt(int64_t{height_} - y - height), width, height, GL_RGBA,
                 GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first: with height 3, row 0 is copied from row 2.
    for (int r = 0; r < height; ++r)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - r) * row], row,
                    &topDown[static_cast<size_t>(r) * row]);
    return topDown;
}

} // namespace platform
