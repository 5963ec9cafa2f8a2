/*
 * Writes journal lines at the moment of each call, with the flags as they stand then, so tests can
 * see whether the dispatcher changes a flag before or after a handler or callback.
 */
#include "probe_gadget.h"

namespace testing_support {
namespace {

std::string Flags(const gui::cxGadget& gadget) {
    return " in=" + std::to_string(gadget.GetMouseIn()) +
           " down=" + std::to_string(gadget.GetMouseDown());
}

std::string IdName(int32_t id) {
    switch (id) {
    case gui::EVENT_MOUSEDOWN:
        return "down";
    case gui::EVENT_MOUSEUP:
        return "up";
    case gui::EVENT_MOUSEENTER:
        return "enter";
    case gui::EVENT_MOUSELEAVE:
        return "leave";
    default:
        return std::to_string(id);
    }
}

} // namespace

ProbeGadget::ProbeGadget(Passkey key, std::string probeName, Journal* probeJournal)
    : cxRectGadget(key), name(std::move(probeName)), journal(probeJournal) {
    SetCallback(Record, nullptr);
}

// Finds the probe through the event's source and ignores events from other kinds of object.
// Keeping the event also keeps its source gadget alive; the context is stored only as an address
// to compare.
int32_t ProbeGadget::Record(gui::cxEventPtr event, platform::ObjectPtr context) {
    auto* probe = dynamic_cast<ProbeGadget*>(event->source.get());
    if (!probe) return 0;
    probe->journal->lines.push_back(probe->name + ":" + IdName(event->id) + Flags(*probe));
    probe->journal->events.push_back(event);
    probe->journal->contexts.push_back(context.get());
    return 0;
}

int32_t ProbeGadget::Note(const std::string& what) {
    journal->lines.push_back(name + "." + what + Flags(*this));
    return 0;
}

int32_t PlainProbeGadget::OnKeyDown(const platform::Event& event) {
    // Without flags, as this gadget has no rectangle.
    journal->lines.push_back(name + ".OnKeyDown " + std::to_string(event.data));
    return 0;
}

int32_t PlainProbeGadget::OnMouseDown(const platform::Event&) {
    journal->lines.push_back(name + ".OnMouseDown");
    return 0;
}

} // namespace testing_support
