#include "gui/gui.h"

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

namespace gui {
namespace {

using GadgetList = std::vector<std::shared_ptr<cxGadget>>;

// The living gadgets in creation order, and the storage of the walks over them. It owns no
// gadget: each leaves it when it is destroyed. It goes with the other statics at exit, so that
// gadgets leaked in a cycle are not kept reachable and the leak checker sees them; a gadget that
// a static owns may be destroyed after it, and then has nothing to leave.
class Registry {
  public:
    // nullptr once the program's statics are being destroyed.
    static Registry* Get() {
        static Registry registry;
        return gone_ ? nullptr : &registry;
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry() { gone_ = true; }

    std::vector<cxGadget*> gadgets;
    // One list per level of walks inside walks; a deque, so that a deeper walk adding its list
    // leaves the outer walks' lists in place. Kept from walk to walk, so a frame's walks
    // allocate nothing once the registry has stopped growing.
    std::deque<GadgetList> walks;
    size_t depth = 0;

  private:
    Registry() = default;
    static inline bool gone_ = false;
};

// The registry as it is when a walk begins, each gadget held for the walk, so that what the
// walk's calls add, remove or let go does not disturb it. A gadget still under construction is
// left out.
class Snapshot {
  public:
    Snapshot() : registry_(Registry::Get()) {
        if (!registry_) return;
        const size_t level = registry_->depth++;
        if (registry_->walks.size() <= level) registry_->walks.emplace_back();
        list_ = &registry_->walks[level];
        for (cxGadget* gadget : registry_->gadgets)
            if (auto held = gadget->weak_from_this().lock()) list_->push_back(std::move(held));
    }
    ~Snapshot() {
        if (!registry_) return;
        // Gadgets let go during the walk are destroyed here, once it is over.
        list_->clear();
        --registry_->depth;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::span<const std::shared_ptr<cxGadget>> List() const {
        if (!list_) return {};
        return *list_;
    }

  private:
    Registry* registry_;
    GadgetList* list_ = nullptr;
};

} // namespace

cxEventPtr cxEvent::Create(int32_t id, platform::ObjectPtr source, float data,
                           platform::ObjectPtr extra, int32_t x, int32_t y) {
    auto event = std::make_shared<cxEvent>();
    event->origin = source;
    event->source = std::move(source);
    event->id = id;
    event->x = x;
    event->y = y;
    event->data = data;
    event->extra = std::move(extra);
    return event;
}

cxEventPtr cxEvent::CreateFromTEvent(const platform::Event& event) {
    return Create(event.id, event.source, static_cast<float>(event.data), event.extra, event.x,
                  event.y);
}

cxEventPtr cxEvent::Propagate(platform::ObjectPtr newSource) const {
    cxEventPtr event = Duplicate();
    event->parent = std::const_pointer_cast<cxEvent>(weak_from_this().lock());
    event->source = std::move(newSource);
    return event;
}

cxEventPtr cxEvent::Duplicate() const {
    auto event = std::make_shared<cxEvent>();
    event->origin = origin;
    event->source = source;
    event->parent = parent;
    event->id = id;
    event->x = x;
    event->y = y;
    event->data = data;
    event->extra = extra;
    return event;
}

int32_t cxCallbackHandler::SetCallback(cxEventCallback callback,
                                       const platform::ObjectPtr& context) {
    _eventcallback = callback;
    _eventcontext = context;
    return 0;
}

int32_t cxCallbackHandler::CallCallback(cxEventPtr event) {
    if (_eventcallback) _eventcallback(std::move(event), _eventcontext.lock());
    return 0;
}

cxGadget::cxGadget(Passkey) {
    if (Registry* registry = Registry::Get()) registry->gadgets.push_back(this);
}

cxGadget::~cxGadget() {
    Remove();
}

int32_t cxGadget::EnableGadgetInput() {
    platform::AddHook(platform::EMIT_EVENT_HOOK, &cxGadget::GadgetHook, nullptr, 0);
    return 0;
}

int32_t cxGadget::DisableGadgetInput() {
    platform::RemoveHook(platform::EMIT_EVENT_HOOK, &cxGadget::GadgetHook, nullptr);
    return 0;
}

int32_t cxGadget::Remove() {
    Registry* registry = Registry::Get();
    if (!registry) return 0;
    auto it = std::find(registry->gadgets.begin(), registry->gadgets.end(), this);
    if (it != registry->gadgets.end()) registry->gadgets.erase(it);
    return 0;
}

int32_t cxGadget::RenderAll() {
    const Snapshot snapshot;
    for (const std::shared_ptr<cxGadget>& gadget : snapshot.List())
        gadget->Render();
    return 0;
}

int32_t cxGadget::UpdateAll() {
    const Snapshot snapshot;
    for (const std::shared_ptr<cxGadget>& gadget : snapshot.List())
        gadget->Update();
    return 0;
}

platform::ObjectPtr cxGadget::GadgetHook(int32_t, platform::ObjectPtr data, platform::ObjectPtr) {
    if (auto* event = dynamic_cast<platform::Event*>(data.get())) {
        const Snapshot snapshot;
        for (const std::shared_ptr<cxGadget>& gadget : snapshot.List())
            gadget->Dispatch(*event);
    }
    return data;
}

void cxGadget::Dispatch(const platform::Event& event) {
    const bool inside = TestPosition(event.x, event.y) != 0;
    switch (event.id) {
    case platform::EVENT_MOUSEMOVE:
        if (inside && !_mousein) {
            _mousein = 1;
            TriggerTEvent(EVENT_MOUSEENTER, event);
        }
        if (!inside && _mousein) {
            _mousein = 0;
            TriggerTEvent(EVENT_MOUSELEAVE, event);
        }
        if (inside) OnMouseMove(event);
        break;
    case platform::EVENT_MOUSEDOWN:
        if (inside) {
            TriggerTEvent(EVENT_MOUSEDOWN, event);
            _mousedown = 1;
            OnMouseDown(event);
        }
        break;
    case platform::EVENT_MOUSEUP:
        if (inside) {
            TriggerTEvent(EVENT_MOUSEUP, event);
            OnMouseUp(event);
        }
        _mousedown = 0;
        break;
    case platform::EVENT_KEYDOWN:
        OnKeyDown(event);
        break;
    default:
        break;
    }
}

int32_t cxGadget::TriggerTEvent(int32_t id, const platform::Event& event) {
    if (!_eventcallback) return 0;
    return CallCallback(cxEvent::Create(id, shared_from_this(), static_cast<float>(event.data),
                                        event.extra, event.x, event.y));
}

int32_t cxGadget::TestPosition(int32_t, int32_t) {
    return 0;
}
int32_t cxGadget::Render() {
    return 0;
}
int32_t cxGadget::Update() {
    return 0;
}
int32_t cxGadget::OnMouseDown(const platform::Event&) {
    return 0;
}
int32_t cxGadget::OnMouseUp(const platform::Event&) {
    return 0;
}
int32_t cxGadget::OnMouseMove(const platform::Event&) {
    return 0;
}
int32_t cxGadget::OnKeyDown(const platform::Event&) {
    return 0;
}

int32_t StartGadgetInput() {
    static bool started = false;
    if (!started) cxGadget::EnableGadgetInput();
    started = true;
    return 0;
}

} // namespace gui
