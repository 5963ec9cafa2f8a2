/*
 * Holds the input state in one static object that PostEvent writes and the polls read. Nothing is
 * locked, so pumping, posting and polling belong on one thread.
 */
#include "platform/input/input.h"

#include <array>

namespace platform {
namespace {

struct InputState {
    EventPump* pump = nullptr;
    bool pumping = false;
    std::array<bool, 256> held{};
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool closeRequested = false;
};

InputState& State() {
    static InputState state;
    return state;
}

// Matches the size of the held array, and turns away negative codes before the cast to size_t
// would make them huge indices.
bool KnownKey(int32_t code) {
    return code >= 0 && code < 256;
}

} // namespace

void SetEventPump(EventPump* pump) {
    State().pump = pump;
}

EventPump* GetEventPump() {
    return State().pump;
}

void PumpEvents() {
    InputState& s = State();
    if (!s.pump || s.pumping) return;
    s.pumping = true;
    s.pump->Pump();
    s.pumping = false;
}

// The event must not be null. Key codes outside 0 to 255 change no state but are still emitted.
void PostEvent(const std::shared_ptr<Event>& event) {
    InputState& s = State();
    switch (event->id) {
    case EVENT_KEYDOWN:
    case EVENT_KEYREPEAT:
        if (KnownKey(event->data) && event->data != 0)
            s.held[static_cast<size_t>(event->data)] = true;
        break;
    case EVENT_KEYUP:
        if (KnownKey(event->data)) s.held[static_cast<size_t>(event->data)] = false;
        break;
    case EVENT_MOUSEDOWN:
    case EVENT_MOUSEUP:
    case EVENT_MOUSEMOVE:
        s.mouseX = event->x;
        s.mouseY = event->y;
        break;
    case EVENT_WINDOWCLOSE:
    case EVENT_APPTERMINATE:
        s.closeRequested = true;
        break;
    default:
        break;
    }
    // Comes last, so that a hook polling KeyDown or MouseX already sees this event's effect.
    EmitEvent(event);
}

bool KeyDown(int32_t code) {
    return KnownKey(code) && State().held[static_cast<size_t>(code)];
}

int32_t MouseX() {
    return State().mouseX;
}

int32_t MouseY() {
    return State().mouseY;
}

// Reading clears the request, so two requests between calls give a single true.
bool AppTerminate() {
    bool requested = State().closeRequested;
    State().closeRequested = false;
    return requested;
}

void ResetInput() {
    // The fresh state would drop the installed pump, so it is carried across.
    EventPump* pump = State().pump;
    State() = InputState{};
    State().pump = pump;
}

} // namespace platform
