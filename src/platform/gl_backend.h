#pragma once
// The drawing backend on OpenGL 3.3 core (through libepoxy). Primitives become triangles in
// window pixels, gathered into one batch that is drawn when something the GL state holds changes
// (texture, blend mode, clip rectangle) and at Flush, so a frame needs few draw calls. Needs a
// current context for its whole life and is made and destroyed by the graphics window; nothing
// outside the backend files calls GL.
#include "platform/draw.h"
#include "platform/draw_geometry.h"
#include "platform/gl_shaders.h"
#include "platform/gl_textures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GlBackend : public DrawBackend {
  public:
    // Sets up drawing to a window of this size in the current context; nullptr with the
    // cause in `error` if the context cannot run the shader program.
    static std::unique_ptr<GlBackend> Create(int width, int height, std::string& error);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void DrawImage(const Image& image, float x, float y, const DrawState& state) override;
    void DrawRect(float x, float y, float width, float height, const DrawState& state) override;
    void DrawOval(float x, float y, float width, float height, const DrawState& state) override;
    void DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) override;
    void DrawText(const Text& text, float x, float y, const DrawState& state) override;

    // Draws what is batched.
    void Flush();
    // Fills the whole back buffer, whatever the clip rectangle.
    void Clear(int red, int green, int blue);
    // RGBA bytes of the back buffer, top row first, after drawing what is batched.
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

  private:
    struct Vertex {
        float x, y, u, v;
        float red, green, blue, alpha;
    };
    struct Colour {
        float red, green, blue, alpha;
    };

    GlBackend(int width, int height, GlProgram program);
    // Flushes first if the batch so far was made for another texture, blend or clip.
    void Use(const std::shared_ptr<GlTexture>& texture, const DrawState& state);
    void AddVertex(Point p, float u, float v, Colour colour);
    void AddQuad(const Quad& quad, const AtlasRegion& region, Colour colour);
    static Colour ColourOf(const DrawState& state);
    void ApplyBatchState();

    std::shared_ptr<GlContextToken> context_ = std::make_shared<GlContextToken>();
    int width_;
    int height_;
    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::shared_ptr<GlTexture> white_;
    std::vector<Vertex> vertices_;
    std::vector<Point> ovalScratch_;
    std::shared_ptr<GlTexture> batchTexture_;
    BlendMode batchBlend_ = BlendMode::Mask;
    Viewport batchViewport_;
};

} // namespace platform
