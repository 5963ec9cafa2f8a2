#pragma once
// A drawing backend that draws nothing and keeps every primitive with the whole drawing state
// it was drawn with, so the toolkit and the game can be tested without a window.
#include "platform/draw.h"

#include <vector>

namespace platform {

enum class PrimitiveKind { Image, Rect, Oval, Line, Text };

struct DrawnPrimitive {
    PrimitiveKind kind;
    float x = 0, y = 0;          // position, or the line's first point
    float width = 0, height = 0; // size, or the line's second point (x2, y2)
    const Image* image = nullptr;
    Text text;
    DrawState state;
};

class RecordingBackend : public DrawBackend {
  public:
    void DrawImage(const Image& image, float x, float y, const DrawState& state) override;
    void DrawRect(float x, float y, float width, float height, const DrawState& state) override;
    void DrawOval(float x, float y, float width, float height, const DrawState& state) override;
    void DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) override;
    void DrawText(const Text& text, float x, float y, const DrawState& state) override;

    std::vector<DrawnPrimitive> primitives;
};

} // namespace platform
