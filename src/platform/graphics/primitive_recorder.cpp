/*
 * Writes each drawing call as a complete record into a slot that may have been used before.
 * PrimitiveRecorder gets its slots from the concrete recorder through NextSlot, while
 * FrameRecording keeps its own and counts how many belong to the current frame. Slots past that
 * count still hold older primitives, so reading and comparing must stop there.
 */
#include "platform/graphics/primitive_recorder.h"

#include <algorithm>

namespace platform {

namespace {

// Overwrites every field, keeping the text's storage for the next text.
DrawnPrimitive& Fill(DrawnPrimitive& slot, PrimitiveKind kind, float x, float y, float width,
                     float height, const DrawState& state) {
    slot.kind = kind;
    slot.x = x;
    slot.y = y;
    slot.width = width;
    slot.height = height;
    // A reused slot may have held an image; left in place, these values would make otherwise equal
    // primitives compare unequal.
    slot.image = nullptr;
    slot.imageSerial = 0;
    slot.imageFiltered = false;
    slot.handleX = 0;
    slot.handleY = 0;
    slot.text.clear();
    slot.state = state;
    return slot;
}

} // namespace

DrawnPrimitive& PrimitiveRecorder::Record(PrimitiveKind kind, float x, float y, float width,
                                          float height, const DrawState& state) {
    return Fill(NextSlot(), kind, x, y, width, height, state);
}

void PrimitiveRecorder::DrawImage(const Image& image, float x, float y, const DrawState& state) {
    DrawnPrimitive& slot = Record(PrimitiveKind::Image, x, y, static_cast<float>(image.Width()),
                                  static_cast<float>(image.Height()), state);
    slot.image = &image;
    slot.imageSerial = image.Serial();
    slot.imageFiltered = image.Filtered();
    // Copied now, because SetHandle may change the image's handle before the record is read.
    slot.handleX = image.HandleX();
    slot.handleY = image.HandleY();
}

void PrimitiveRecorder::DrawRect(float x, float y, float width, float height,
                                 const DrawState& state) {
    Record(PrimitiveKind::Rect, x, y, width, height, state);
}

void PrimitiveRecorder::DrawOval(float x, float y, float width, float height,
                                 const DrawState& state) {
    Record(PrimitiveKind::Oval, x, y, width, height, state);
}

void PrimitiveRecorder::DrawLine(float x1, float y1, float x2, float y2, const DrawState& state) {
    Record(PrimitiveKind::Line, x1, y1, x2, y2, state);
}

void PrimitiveRecorder::DrawText(TextView text, float x, float y, const DrawState& state) {
    Record(PrimitiveKind::TextRun, x, y, 0, 0, state).text.assign(text);
}

// After Restart the old slots are handed out again with their old contents, so the caller must
// overwrite every field. The reference holds only until a later Add enlarges the vector.
DrawnPrimitive& FrameRecording::Add() {
    if (count_ == slots_.size()) slots_.emplace_back();
    return slots_[count_++];
}

void FrameRecording::AddClear(int red, int green, int blue) {
    // All but the colour keeps its default, so two clears of the same colour compare equal.
    DrawState colour;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    Fill(Add(), PrimitiveKind::Clear, 0, 0, 0, 0, colour);
}

bool FrameRecording::StartsWithClear() const {
    // The count comes first: after Restart, slot 0 may still hold the previous frame's clear.
    return count_ > 0 && slots_[0].kind == PrimitiveKind::Clear;
}

bool FrameRecording::operator==(const FrameRecording& other) const {
    // Not std::ranges::equal: the browser build's standard library lacks it.
    const auto mine = Primitives();
    const auto theirs = other.Primitives();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

} // namespace platform
