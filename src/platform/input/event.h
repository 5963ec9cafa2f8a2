#pragma once
// The platform's input event record and the hook chain that every emitted event runs through.
// Hooks are called in order of priority (higher first, equal priorities in the order they were
// added); each hook returns the object handed on to the next one. Nothing here knows SDL.
#include "platform/object.h"

#include <cstdint>

namespace platform {

// Event ids, shared with the toolkit's own event ids.
constexpr int32_t EVENT_KEYDOWN = 0x201;
constexpr int32_t EVENT_KEYUP = 0x202;
constexpr int32_t EVENT_KEYREPEAT = 0x204;
constexpr int32_t EVENT_MOUSEDOWN = 0x401;
constexpr int32_t EVENT_MOUSEUP = 0x402;
constexpr int32_t EVENT_MOUSEMOVE = 0x403;
constexpr int32_t EVENT_APPTERMINATE = 0x103;
constexpr int32_t EVENT_WINDOWCLOSE = 0x4001;

class Event : public Object {
  public:
    int32_t id = 0;
    ObjectPtr source;
    int32_t data = 0; // key code or mouse button (1 left, 2 right, 3 middle)
    // Of a key event: the character the press typed with the layout and modifiers in force,
    // 0 when it typed none or the window system did not say.
    char32_t character = 0;
    int32_t mods = 0;
    int32_t x = 0; // pointer position in window pixels
    int32_t y = 0;
    ObjectPtr extra;

    static std::shared_ptr<Event> Create(int32_t id, ObjectPtr source = nullptr, int32_t data = 0,
                                         int32_t mods = 0, int32_t x = 0, int32_t y = 0,
                                         ObjectPtr extra = nullptr);
};

using HookFunction = ObjectPtr (*)(int32_t hookId, ObjectPtr data, ObjectPtr context);

// The hook through which every input event passes, with the Event as its data.
constexpr int32_t EMIT_EVENT_HOOK = 1;

void AddHook(int32_t hookId, HookFunction function, ObjectPtr context = nullptr, int priority = 0);
// Removes the first entry with this function and context; nothing if there is none.
void RemoveHook(int32_t hookId, HookFunction function, ObjectPtr context = nullptr);
// Calls every hook of hookId in order and returns what the last one returned.
ObjectPtr RunHooks(int32_t hookId, ObjectPtr data);

// Runs an event through EMIT_EVENT_HOOK.
void EmitEvent(const std::shared_ptr<Event>& event);

} // namespace platform
