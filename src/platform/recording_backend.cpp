/*
 * Turns each draw call into one entry at the end of `primitives`, so the list keeps the order of
 * drawing. Nothing here empties it: entries of successive frames pile up until the owner clears
 * the list.
 */
#include "platform/recording_backend.h"

namespace platform {

void RecordingBackend::DrawImage(const Image& image, float x, float y, const DrawState& state) {
    // Keeps the image's address, not its pixels, so the entry's pointer is good only while the
    // image lives.
    primitives.push_back({PrimitiveKind::Image,
                          x,
                          y,
                          float(image.Width()),
                          float(image.Height()),
                          &image,
                          {},
                          state});
}

void RecordingBackend::DrawRect(float x, float y, float width, float height,
                                const DrawState& state) {
    primitives.push_back({PrimitiveKind::Rect, x, y, width, height, nullptr, {}, state});
}

void RecordingBackend::DrawOval(float x, float y, float width, float height,
                                const DrawState& state) {
    primitives.push_back({PrimitiveKind::Oval, x, y, width, height, nullptr, {}, state});
}

void RecordingBackend::DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) {
    // The end point is stored as given, not as a difference: (10, 10) to (30, 15) gives width 30,
    // height 15.
    primitives.push_back({PrimitiveKind::Line, x1, y1, x2, y2, nullptr, {}, state});
}

void RecordingBackend::DrawText(const Text& text, float x, float y, const DrawState& state) {
    primitives.push_back({PrimitiveKind::Text, x, y, 0, 0, nullptr, text, state});
}

} // namespace platform
