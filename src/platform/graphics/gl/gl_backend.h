#pragma once
// The drawing backend on OpenGL 3.3 core (through libepoxy), or on WebGL 2 in the browser. A
// frame's primitives are recorded as they come and drawn when the frame ends (or when its pixels
// are read): turned into triangles in window units, then into the display's pixels at the
// surface's pixel ratio, sampled from one texture atlas, put in one
// vertex buffer and drawn with a draw call per change of blend mode (and of clip rectangle for
// images and text that a clip rectangle cuts; solid shapes are cut to it on the CPU). When the
// back buffer still holds the last frame and both frames start with a clear, only the pixels
// that can differ are drawn again: those of every primitive that differs from its counterpart in
// the last frame, in either frame. An unchanged frame is not drawn at all. Needs a current
// context for its whole life and is made and destroyed by the graphics window; nothing outside
// the backend files calls GL.
#include "platform/graphics/draw.h"
#include "platform/graphics/draw_geometry.h"
#include "platform/graphics/gl/gl_shaders.h"
#include "platform/graphics/gl/texture_atlas.h"
#include "platform/graphics/primitive_recorder.h"

#include <backend_only.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GlBackend : public PrimitiveRecorder {
  public:
    // Sets up drawing to a window of this size in the current context; nullptr with the
    // cause in `error` if the context cannot run the shader program.
    static std::unique_ptr<GlBackend> Create(int width, int height, std::string& error);
    // The largest drawable, in pixels, that the current context can draw to whole.
    struct Largest {
        int width;
        int height;
    };
    static Largest LargestDrawable();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Images and glyphs are copied into the atlas as they are drawn, so a frame may be drawn
    // after the images it names are gone.
    void DrawImage(const Image& image, float x, float y, const DrawState& state) override;
    void DrawText(TextView text, float x, float y, const DrawState& state) override;
    void PrepareText(const ImageFont& font, TextView text) override;
    void PrepareImage(const Image& image) override;

    // Draws into `content` (drawable pixels, y down) of a drawable surface of this size from
    // now on, the content being `units` window units (the same as its pixels until told). The
    // drawable outside the content shows the clear colour. Glyphs and images packed so far are
    // let go (fonts of old sizes would otherwise fill the atlas, resize after resize) and the
    // next frame is drawn in full.
    void Resize(int surfaceWidth, int surfaceHeight, const Viewport& content, UnitSize units);

    // Fills the whole back buffer, whatever the clip rectangle.
    void Clear(int red, int green, int blue);
    // Ends the frame: draws what it recorded into the back buffer. With
    // `backBufferHoldsLastFrame`, only where it differs from the last frame. Returns whether
    // anything was drawn.
    bool EndFrame(bool backBufferHoldsLastFrame);
    // Ends the frame where the display goes on showing the last frame drawn until the next
    // one is drawn, while the back buffer is lost at each presentation (a browser's canvas): an
    // unchanged frame is not drawn, a changed one is drawn whole. With `displayLost` (the
    // display was resized, say) it is drawn whatever it holds. Returns whether it was drawn.
    bool EndFrameShownUntilRedrawn(bool displayLost);
    // Draws what was recorded and waits until the renderer has finished, which compiles what
    // the renderer compiles on first use; then forgets the frame, so the next one is drawn in
    // full.
    void DrawUnseen();
    // Waits until everything drawn so far has reached the back buffer.
    void Finish();
    // RGBA bytes of the content's pixels (not window units), top row first, after drawing what
    // is recorded so far.
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

  protected:
    DrawnPrimitive& NextSlot() override { return frame_.Add(); }

  private:
    struct Vertex {
        float x, y, u, v;
        float red, green, blue, alpha;
    };
    struct Colour {
        float red, green, blue, alpha;
    };
    // A run of vertices drawn with one state, or a clear when `clear` is set.
    struct Batch {
        bool clear = false;
        Colour clearColour{};
        BlendMode blend = BlendMode::Mask;
        Viewport scissor;
        bool nearest = false;
        size_t first = 0;
        size_t count = 0;
    };

    // Pixels [left, right) x [top, bottom) of the content; empty when either side is empty.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Empty() const { return right <= left || bottom <= top; }
        void Add(const Box& other);
        Box Within(const Viewport& clip) const;
    };

    GlBackend(int width, int height, GlProgram program);
    void ApplySurface();
    // GL's scissor box for a box of the content's pixels.
    void SetScissor(const Viewport& v);
    // Keeps the frame just ended as the last one and starts an empty one.
    void NextFrame();
    // Draws what is recorded and not yet drawn, all of it.
    void DrawRest();
    // Turns primitives [from, end) of the frame into vertices, batches and a box each.
    void Prepare(size_t from);
    // Draws what Prepare made, only inside `area`.
    void Submit(const Box& area);
    // Where the frame differs from the last one.
    Box Damage() const;
    Box WholeWindow() const;
    // Pixels that vertices [from, end) may touch, within the clip rectangle (in pixels).
    Box BoxOfVertices(size_t from, const Viewport& clip) const;
    Box AddPrimitive(const DrawnPrimitive& p);
    // From window units to the content's pixels.
    Viewport ToPixels(const Viewport& v) const;
    void ToPixels(std::vector<Point>& points) const;
    Quad ToPixels(const Quad& quad) const;
    // The outline and the quad in pixels, clipped to `clip` in pixels.
    void AddSolid(std::vector<Point>& outline, const DrawState& state, const Viewport& clip);
    void AddTextured(const Quad& quad, const AtlasRegion& region, const DrawState& state,
                     const Viewport& clip, bool nearest);
    Batch& BatchFor(BlendMode blend, const Viewport& scissor, bool nearest, bool anyFilter);
    bool CoversWindow(const Viewport& viewport) const;
    void UploadAtlas();
    void GrowTexture();
    void UploadVertices();
    void Execute(const Batch& batch, const Box& area);
    static Colour ColourOf(const DrawState& state);

    int width_; // of the content, in the drawable's pixels
    int height_;
    // Pixels a window unit, across and down.
    float pixelsPerUnitX_ = 1.0f;
    float pixelsPerUnitY_ = 1.0f;
    int surfaceWidth_; // of the whole drawable
    int surfaceHeight_;
    Viewport content_{}; // where the picture lies in the drawable
    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    size_t vertexCapacity_ = 0; // bytes the vertex buffer holds
    GLuint texture_ = 0;
    size_t textureWidth_ = 0; // of the atlas as the texture holds it
    size_t textureHeight_ = 0;
    GLuint linearSampler_ = 0;
    GLuint nearestSampler_ = 0;
    TextureAtlas atlas_;
    FrameRecording frame_;
    FrameRecording lastFrame_;
    size_t drawnUpTo_ = 0;       // primitives of frame_ already drawn
    std::vector<Box> boxes_;     // of frame_'s primitives prepared so far
    std::vector<Box> lastBoxes_; // of lastFrame_'s primitives
    // Kept between frames so that drawing one allocates nothing once frames stop growing.
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Point> outline_;
    std::vector<Point> clipped_;
    std::vector<Point> scratch_;
    std::vector<Point> triangles_;
    // The GL state last set, to leave out calls that change nothing.
    std::optional<Viewport> appliedScissor_;
    std::optional<BlendMode> appliedBlend_;
    std::optional<bool> appliedNearest_;
};

} // namespace platform
