#pragma once
// The gadget toolkit's core: the event record handed to gadget callbacks (cxEvent), the
// one-callback-plus-context base (cxCallbackHandler) and the gadget base with its global registry
// (cxGadget). StartGadgetInput attaches GadgetHook to the platform's event-emit hook; from then
// on every emitted input event is dispatched to every registered gadget in creation order.
// Every gadget has one owner (the screen or gadget that made it holds it); the registry only
// lists the living gadgets in creation order, and a callback's context, usually the owner, is
// held weakly, so that dropping an owner frees what it made. Gadgets are made only through
// cxGadget::New, which makes them shared; there is no widget tree, no focus, no capture and no
// z-order, and the hook never consumes an event.
#include "platform/input/event.h"
#include "platform/object.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace gui {

// Event ids that gadgets raise. Mouse down and up are the platform's own ids.
constexpr int32_t EVENT_MOUSEDOWN = platform::EVENT_MOUSEDOWN;
constexpr int32_t EVENT_MOUSEUP = platform::EVENT_MOUSEUP;
constexpr int32_t EVENT_MOUSEENTER = 0x405;
constexpr int32_t EVENT_MOUSELEAVE = 0x406;
constexpr int32_t EVENT_GADGETACTION = 0x2001;

class cxEvent;
using cxEventPtr = std::shared_ptr<cxEvent>;

class cxEvent : public platform::Object, public std::enable_shared_from_this<cxEvent> {
  public:
    platform::ObjectPtr origin; // who raised the event first; kept through Propagate
    platform::ObjectPtr source; // who delivers it now
    cxEventPtr parent;          // the event this one was propagated from
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    float data = 0.0f;
    platform::ObjectPtr extra;

    // origin is set to source; parent stays null.
    static cxEventPtr Create(int32_t id, platform::ObjectPtr source, float data,
                             platform::ObjectPtr extra, int32_t x, int32_t y);
    // The modifiers are not carried.
    static cxEventPtr CreateFromTEvent(const platform::Event& event);
    // A duplicate whose parent is this event and whose source is the given object. The parent
    // link needs this event to be held by a shared_ptr (every event made here is); an event
    // that is not gets a null parent.
    cxEventPtr Propagate(platform::ObjectPtr newSource) const;
    cxEventPtr Duplicate() const;
};

// A callback receives the event and the context stored beside it; its result is never read.
using cxEventCallback = int32_t (*)(cxEventPtr event, platform::ObjectPtr context);

class cxCallbackHandler : public platform::Object {
  public:
    // Replaces the earlier pair; a null callback switches delivery off. The context is not kept
    // alive by the handler: it is the handler's owner, or outlives it.
    int32_t SetCallback(cxEventCallback callback, const platform::ObjectPtr& context);
    // Calls callback(event, context) once when a callback is stored; returns 0 either way. A
    // context that is gone by then is handed over as null.
    int32_t CallCallback(cxEventPtr event);

  protected:
    cxEventCallback _eventcallback = nullptr;
    std::weak_ptr<platform::Object> _eventcontext;
};

class cxGadget : public cxCallbackHandler, public std::enable_shared_from_this<cxGadget> {
  protected:
    // Only cxGadget can make one, so only New can construct a gadget; subclasses take it as
    // their first constructor parameter and hand it on to their base.
    class Passkey {
        friend class cxGadget;
        explicit Passkey() = default;
    };

  public:
    // Takes its place at the end of the registry before any subclass field is set, so gadgets
    // a constructor makes in turn come after it.
    explicit cxGadget(Passkey);
    // Leaves the registry.
    ~cxGadget() override;
    cxGadget(const cxGadget&) = delete;
    cxGadget& operator=(const cxGadget&) = delete;

    // The one way to make a gadget; the caller owns it. It lives, and stays registered, as long
    // as its owner holds it.
    template <class T, class... Args> static std::shared_ptr<T> New(Args&&... args) {
        return std::make_shared<T>(Passkey{}, std::forward<Args>(args)...);
    }

    static int32_t EnableGadgetInput();
    static int32_t DisableGadgetInput();
    // Takes the first occurrence out of the registry; nothing if it is not there.
    int32_t Remove();
    static int32_t RenderAll();
    static int32_t UpdateAll();
    // Dispatches a platform event to every registered gadget and returns data unchanged. It
    // walks a snapshot of the registry taken when the event arrives, holding each gadget for
    // the walk: gadgets a callback creates see the next event, and gadgets it removes or lets go
    // still receive the rest of this one.
    static platform::ObjectPtr GadgetHook(int32_t hookId, platform::ObjectPtr data,
                                          platform::ObjectPtr context);
    // Hands the callback a cxEvent with this gadget as origin and source and the platform
    // event's data, extra, x and y; builds nothing when no callback is stored.
    int32_t TriggerTEvent(int32_t id, const platform::Event& event);
    int32_t GetMouseIn() const { return _mousein; }
    int32_t GetMouseDown() const { return _mousedown; }

    // A plain gadget is never under the pointer, so it sees key-down events only.
    virtual int32_t TestPosition(int32_t x, int32_t y);
    virtual int32_t Render();
    virtual int32_t Update();
    virtual int32_t OnMouseDown(const platform::Event& event);
    virtual int32_t OnMouseUp(const platform::Event& event);
    virtual int32_t OnMouseMove(const platform::Event& event);
    virtual int32_t OnKeyDown(const platform::Event& event);

  protected:
    int32_t _mousein = 0;
    int32_t _mousedown = 0;

  private:
    void Dispatch(const platform::Event& event);
};

// The toolkit's start-up, called once by the program entry before the window opens: attaches
// GadgetHook to the event-emit hook. Later calls do nothing, so input is never dispatched twice.
int32_t StartGadgetInput();

} // namespace gui
