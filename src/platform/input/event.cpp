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

// A chain is never changed once made: adding or removing a hook makes a new one, so a walk
// holds its chain by reference count alone, and a hook that adds or removes hooks does not
// disturb the walk it runs in.
using Chain = std::vector<HookEntry>;

std::map<int32_t, std::shared_ptr<const Chain>>& Hooks() {
    static std::map<int32_t, std::shared_ptr<const Chain>> hooks;
    return hooks;
}

Chain Copy(int32_t hookId) {
    const std::shared_ptr<const Chain>& chain = Hooks()[hookId];
    return chain ? *chain : Chain{};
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
    Chain chain = Copy(hookId);
    auto after = std::find_if(chain.begin(), chain.end(),
                              [priority](const HookEntry& e) { return e.priority < priority; });
    chain.insert(after, HookEntry{function, std::move(context), priority});
    Hooks()[hookId] = std::make_shared<const Chain>(std::move(chain));
}

void RemoveHook(int32_t hookId, HookFunction function, ObjectPtr context) {
    Chain chain = Copy(hookId);
    auto it = std::find_if(chain.begin(), chain.end(), [&](const HookEntry& e) {
        return e.function == function && e.context == context;
    });
    if (it == chain.end()) return;
    chain.erase(it);
    Hooks()[hookId] = std::make_shared<const Chain>(std::move(chain));
}

ObjectPtr RunHooks(int32_t hookId, ObjectPtr data) {
    const auto found = Hooks().find(hookId);
    if (found == Hooks().end() || !found->second) return data;
    const std::shared_ptr<const Chain> chain = found->second;
    for (const HookEntry& entry : *chain)
        data = entry.function(hookId, std::move(data), entry.context);
    return data;
}

void EmitEvent(const std::shared_ptr<Event>& event) {
    RunHooks(EMIT_EVENT_HOOK, event);
}

} // namespace platform
