#pragma once
// A rectangular gadget for tests that writes every handler call, and every callback delivery
// with the flags seen at that moment, into a journal the test owns. The journal also keeps the
// delivered events. It holds no reference back to a gadget's owner, so nothing forms a cycle.
#include "gui/rectgadget.h"

#include <string>
#include <vector>

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;
    std::vector<gui::cxEventPtr> events;
    std::vector<const platform::Object*> contexts;
};

class ProbeGadget : public gui::cxRectGadget {
  public:
    ProbeGadget(Passkey key, std::string probeName, Journal* probeJournal);

    int32_t Render() override { return Note("Render"); }
    int32_t Update() override { return Note("Update"); }
    int32_t OnMouseDown(const platform::Event&) override { return Note("OnMouseDown"); }
    int32_t OnMouseUp(const platform::Event&) override { return Note("OnMouseUp"); }
    int32_t OnMouseMove(const platform::Event&) override { return Note("OnMouseMove"); }
    int32_t OnKeyDown(const platform::Event& event) override {
        return Note("OnKeyDown " + std::to_string(event.data));
    }

    // The callback every probe starts with: "name:enter in=1 down=0".
    static int32_t Record(gui::cxEventPtr event, platform::ObjectPtr context);

    const std::string name;
    Journal* const journal;

  private:
    // "name.What in=0 down=1"
    int32_t Note(const std::string& what);
};

// Sees key-down events only, as every gadget without a rectangle does.
class PlainProbeGadget : public gui::cxGadget {
  public:
    PlainProbeGadget(Passkey key, std::string probeName, Journal* probeJournal)
        : cxGadget(key), name(std::move(probeName)), journal(probeJournal) {}
    int32_t OnKeyDown(const platform::Event& event) override;
    int32_t OnMouseDown(const platform::Event&) override;

    const std::string name;
    Journal* const journal;
};

} // namespace testing_support
