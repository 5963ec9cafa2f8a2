#pragma once
// A drawing backend that draws nothing and keeps every primitive with the whole drawing state it
// was drawn with, so the toolkit and the game can be tested without a window.
#include "platform/graphics/primitive_recorder.h"

#include <vector>

namespace platform {

class RecordingBackend : public PrimitiveRecorder {
  public:
    std::vector<DrawnPrimitive> primitives;

  protected:
    DrawnPrimitive& NextSlot() override { return primitives.emplace_back(); }
};

} // namespace platform
