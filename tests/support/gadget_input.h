#pragma once
// For tests of gadgets: a screen whose input runs through the real hook chain (the toolkit's
// start-up attaches the gadget hook; events are posted as the platform would post them), and a
// log that a gadget's owner callback fills. A test owns the gadgets it makes, so they are gone,
// and out of the registry, when it ends.
#include "gui/gui.h"
#include "support/fixed_width_font.h"
#include "support/offscreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testing_support {

class EventLog : public platform::Object {
  public:
    std::vector<gui::cxEventPtr> events;

    static int32_t Record(gui::cxEventPtr event, platform::ObjectPtr context) {
        static_cast<EventLog&>(*context).events.push_back(std::move(event));
        return 0;
    }

    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const auto& event : events)
            ids.push_back(event->id);
        return ids;
    }

    std::vector<gui::cxEventPtr> Actions() const {
        std::vector<gui::cxEventPtr> actions;
        for (const auto& event : events)
            if (event->id == gui::EVENT_GADGETACTION) actions.push_back(event);
        return actions;
    }
};

// Characters 10 pixels wide on 12-pixel lines.
class GadgetScreen : public testing::Test {
  protected:
    void SetUp() override {
        gui::StartGadgetInput();
        platform::SetImageFont(font);
    }

    // Makes the gadget report to `log`.
    void Watch(gui::cxGadget& gadget) { gadget.SetCallback(&EventLog::Record, log); }

    static void Post(int32_t id, int32_t data, int32_t x, int32_t y) {
        platform::PostEvent(platform::Event::Create(id, nullptr, data, 0, x, y));
    }
    static void MoveTo(int32_t x, int32_t y) { Post(platform::EVENT_MOUSEMOVE, 0, x, y); }
    static void Press(int32_t x, int32_t y) { Post(platform::EVENT_MOUSEDOWN, 1, x, y); }
    static void Release(int32_t x, int32_t y) { Post(platform::EVENT_MOUSEUP, 1, x, y); }
    static void Type(int32_t code) { Post(platform::EVENT_KEYDOWN, code, 0, 0); }

    Offscreen screen{500, 400, 1000};
    std::shared_ptr<FixedWidthFont> font = std::make_shared<FixedWidthFont>(10, 12);
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
};

} // namespace testing_support
