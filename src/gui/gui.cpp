#include "gui/gui.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace gui {
namespace {

using GadgetList = std::vector<std::shared_ptr<cxGadget>>;

// Never destroyed: gadgets live until the process ends, and a gadget's destructor must never
// run during static destruction, after the services it might touch are gone. A null entry is
// the place of a gadget still under construction.
GadgetList& Gadgets() {
    static GadgetList* gadgets = new GadgetList();
    return *gadgets;
}

// The registry as it is when a walk begins, so that what the walk's calls add or remove does
// not disturb it. The copies live in storage kept from walk to walk (one per level of walks
// inside walks), so a frame's walks allocate nothing once the registry has stopped growing.
class Snapshot {
  public:
    Snapshot() : level_(Depth()++) {
        if (Storage().size() <= level_) Storage().emplace_back();
        Storage()[level_].assign(Gadgets().begin(), Gadgets().end());
    }
    ~Snapshot() {
        Storage()[level_].clear();
        --Depth();
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    const GadgetList& List() const { return Storage()[level_]; }

  private:
    // A deque, so that a deeper walk adding its storage leaves the outer walks' lists in place.
    static std::deque<GadgetList>& Storage() {
        static std::deque<GadgetList>* storage = new std::deque<GadgetList>();
        return *storage;
    }
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }

    size_t level_;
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

int32_t cxCallbackHandler::SetCallback(cxEventCallback callback, platform::ObjectPtr context) {
    _EventCallback = callback;
    _EventContext = std::move(context);
    return 0;
}

int32_t cxCallbackHandler::CallCallback(cxEventPtr event) {
    if (_EventCallback) _EventCallback(std::move(event), _EventContext);
    return 0;
}

void cxGadget::ReserveSlot() {
    Gadgets().push_back(nullptr);
}

void cxGadget::FillSlot(std::shared_ptr<cxGadget> gadget) {
    // Gadgets made inside this gadget's constructor have filled their own places already, so
    // the last empty place is this one's (unless the registry was cleared meanwhile).
    GadgetList& gadgets = Gadgets();
    auto place = std::find(gadgets.rbegin(), gadgets.rend(), nullptr);
    if (place != gadgets.rend())
        *place = std::move(gadget);
    else
        gadgets.push_back(std::move(gadget));
}

void cxGadget::ClearAll() {
    Gadgets().clear();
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
    GadgetList& gadgets = Gadgets();
    auto it = std::find_if(gadgets.begin(), gadgets.end(),
                           [this](const std::shared_ptr<cxGadget>& g) { return g.get() == this; });
    if (it != gadgets.end()) gadgets.erase(it);
    return 0;
}

int32_t cxGadget::RenderAll() {
    const Snapshot snapshot;
    for (const std::shared_ptr<cxGadget>& gadget : snapshot.List())
        if (gadget) gadget->Render();
    return 0;
}

int32_t cxGadget::UpdateAll() {
    const Snapshot snapshot;
    for (const std::shared_ptr<cxGadget>& gadget : snapshot.List())
        if (gadget) gadget->Update();
    return 0;
}

platform::ObjectPtr cxGadget::GadgetHook(int32_t, platform::ObjectPtr data, platform::ObjectPtr) {
    if (auto* event = dynamic_cast<platform::Event*>(data.get())) {
        const Snapshot snapshot;
        for (const std::shared_ptr<cxGadget>& gadget : snapshot.List())
            if (gadget) gadget->Dispatch(*event);
    }
    return data;
}

void cxGadget::Dispatch(const platform::Event& event) {
    const bool inside = TestPosition(event.x, event.y) != 0;
    switch (event.id) {
    case platform::EVENT_MOUSEMOVE:
        if (inside && !_MouseIn) {
            _MouseIn = 1;
            TriggerTEvent(EVENT_MOUSEENTER, event);
        }
        if (!inside && _MouseIn) {
            _MouseIn = 0;
            TriggerTEvent(EVENT_MOUSELEAVE, event);
        }
        if (inside) OnMouseMove(event);
        break;
    case platform::EVENT_MOUSEDOWN:
        if (inside) {
            TriggerTEvent(EVENT_MOUSEDOWN, event);
            _MouseDown = 1;
            OnMouseDown(event);
        }
        break;
    case platform::EVENT_MOUSEUP:
        if (inside) {
            TriggerTEvent(EVENT_MOUSEUP, event);
            OnMouseUp(event);
        }
        _MouseDown = 0;
        break;
    case platform::EVENT_KEYDOWN:
        OnKeyDown(event);
        break;
    default:
        break;
    }
}

int32_t cxGadget::TriggerTEvent(int32_t id, const platform::Event& event) {
    if (!_EventCallback) return 0;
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
