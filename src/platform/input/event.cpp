#include "platform/input/event.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform {
namespace {

struct HookEntry {
    HookFunction function;
    ObjectPtr context;
    int priority;
};

std::map<int32_t, std::vector<HookEntry>>& Hooks() {
    static std::map<int32_t, std::vector<HookEntry>> hooks;
    return hooks;
}

} // namespace

std::shared_ptr<Event> Event::Create(int32_t id, ObjectPtr source, int32_t data, int32_t mods,
                                     int32_t x, int32_t y, ObjectPtr extra) {
    auto event = std::make_shared<Event>();
    event->id = id;
    event->source = std::move(source);
    event->data = data;
    event->mods = mods;
    event->x = x;
    event->y = y;
    event->extra = std::move(extra);
    return event;
}

void AddHook(int32_t hookId, HookFunction function, ObjectPtr context, int priority) {
    auto& chain = Hooks()[hookId];
    auto after = std::find_if(chain.begin(), chain.end(),
                              [priority](const HookEntry& e) { return e.priority < priority; });
    chain.insert(after, HookEntry{function, std::move(context), priority});
}

void RemoveHook(int32_t hookId, HookFunction function, ObjectPtr context) {
    auto& chain = Hooks()[hookId];
    auto it = std::find_if(chain.begin(), chain.end(), [&](const HookEntry& e) {
        return e.function == function && e.context == context;
    });
    if (it != chain.end()) chain.erase(it);
}

ObjectPtr RunHooks(int32_t hookId, ObjectPtr data) {
    // A copy, so a hook that adds or removes hooks does not disturb this walk.
    std::vector<HookEntry> chain = Hooks()[hookId];
    for (const HookEntry& entry : chain)
        data = entry.function(hookId, std::move(data), entry.context);
    return data;
}

void EmitEvent(const std::shared_ptr<Event>& event) {
    RunHooks(EMIT_EVENT_HOOK, event);
}

} // namespace platform
