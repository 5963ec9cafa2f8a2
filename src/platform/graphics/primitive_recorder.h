#pragma once
// Primitives as the drawing layer hands them to a backend, each kept with the whole drawing
// state it was drawn with. Two recorded primitives that compare equal draw the same pixels:
// positions, sizes, text and state are compared exactly, an image by its serial and the handle
// it had, a font by identity (images and glyphs never change once made). The recording backend
// keeps every primitive for tests; the GL backend keeps one frame of them, so that a frame equal
// to the one before need not be drawn again. Nothing here draws.
#include "platform/graphics/draw.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

enum class PrimitiveKind { Clear, Image, Rect, Oval, Line, TextRun };

struct DrawnPrimitive {
    PrimitiveKind kind = PrimitiveKind::Rect;
    float x = 0, y = 0;          // position, or the line's first point
    float width = 0, height = 0; // size, or the line's second point (x2, y2)
    // The image, and what drawing it needs once it may be gone: its serial, its filtering and
    // the handle it had.
    const Image* image = nullptr;
    uint64_t imageSerial = 0;
    bool imageFiltered = false;
    float handleX = 0, handleY = 0;
    Text text;
    DrawState state; // for a clear, red, green and blue hold the colour filled with

    bool operator==(const DrawnPrimitive&) const = default;
};

// Turns each primitive into a DrawnPrimitive in the slot the concrete recorder hands out.
class PrimitiveRecorder : public DrawBackend {
  public:
    void DrawImage(const Image& image, float x, float y, const DrawState& state) override;
    void DrawRect(float x, float y, float width, float height, const DrawState& state) override;
    void DrawOval(float x, float y, float width, float height, const DrawState& state) override;
    void DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) override;
    void DrawText(TextView text, float x, float y, const DrawState& state) override;

  protected:
    // Where the next primitive is written; every field is overwritten.
    virtual DrawnPrimitive& NextSlot() = 0;

  private:
    DrawnPrimitive& Record(PrimitiveKind kind, float x, float y, float width, float height,
                           const DrawState& state);
};

// One frame's primitives, clears included. Restarting keeps the slots, texts and all, so that
// recording frame after frame allocates nothing once the frames have stopped growing.
class FrameRecording {
  public:
    void Restart() { count_ = 0; }
    DrawnPrimitive& Add();
    void AddClear(int red, int green, int blue);
    std::span<const DrawnPrimitive> Primitives() const { return {slots_.data(), count_}; }
    // True when the first thing recorded fills the whole surface, so that what is drawn does
    // not depend on what the surface held before.
    bool StartsWithClear() const;
    bool operator==(const FrameRecording& other) const;

  private:
    std::vector<DrawnPrimitive> slots_;
    size_t count_ = 0;
};

} // namespace platform
