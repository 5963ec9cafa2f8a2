/*
 * Posts events by hand and checks what the polls then report: held keys, pointer position and
 * pending close requests. This state and the installed pump are shared by the whole process, so
 * the fixture resets them around each test. The last test installs a pump and shows that
 * PumpEvents runs it while the polls do not.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class Input : public testing::Test {
  protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override {
        // The pump a test installs is a local of its body and is already destroyed here, so the
        // pointer to it has to go.
        SetEventPump(nullptr);
        ResetInput();
    }
};

TEST_F(Input, keepsHeldKeysAndThePointerFromPostedEvents) {
    PostEvent(Event::Create(EVENT_KEYDOWN, nullptr, KEY_RIGHT));
    PostEvent(Event::Create(EVENT_MOUSEMOVE, nullptr, 0, 0, 120, 45));
    EXPECT_TRUE(KeyDown(KEY_RIGHT));
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    EXPECT_EQ(MouseX(), 120);
    EXPECT_EQ(MouseY(), 45);

    PostEvent(Event::Create(EVENT_KEYUP, nullptr, KEY_RIGHT));
    // A button press carries a position too, and moves the pointer without a separate move event.
    PostEvent(Event::Create(EVENT_MOUSEDOWN, nullptr, 1, 0, 7, 8));
    EXPECT_FALSE(KeyDown(KEY_RIGHT));
    EXPECT_EQ(MouseX(), 7);
    EXPECT_EQ(MouseY(), 8);
}

TEST_F(Input, ignoresKeyCodesOutsideTheTable) {
    PostEvent(Event::Create(EVENT_KEYDOWN, nullptr, -1));
    PostEvent(Event::Create(EVENT_KEYDOWN, nullptr, 4096));
    EXPECT_FALSE(KeyDown(-1));
    EXPECT_FALSE(KeyDown(4096));
}

TEST_F(Input, returnsEachCloseRequestOnce) {
    EXPECT_FALSE(AppTerminate());
    PostEvent(Event::Create(EVENT_WINDOWCLOSE));
    EXPECT_TRUE(AppTerminate());
    EXPECT_FALSE(AppTerminate());
    PostEvent(Event::Create(EVENT_APPTERMINATE));
    EXPECT_TRUE(AppTerminate());
}

// A pump that posts a key-down the first time, and counts how often it is run.
class CountingPump : public EventPump {
  public:
    void Pump() override {
        // The count rises before the post, so a nested run would already be counted as the second.
        if (++pumps == 1) PostEvent(Event::Create(EVENT_KEYDOWN, nullptr, KEY_ESCAPE));
    }
    int pumps = 0;
};

// Asks for a pump from inside the pump, as a gadget callback might.
ObjectPtr PumpInsideTheHook(int32_t, ObjectPtr data, ObjectPtr) {
    PumpEvents();
    return data;
}

TEST_F(Input, onlyPumpEventsRunsThePumpAndNeverFromInsideIt) {
    CountingPump pump;
    SetEventPump(&pump);
    EXPECT_FALSE(KeyDown(KEY_ESCAPE));
    MouseX();
    MouseY();
    AppTerminate();
    EXPECT_EQ(pump.pumps, 0) << "a poll only reads";

    AddHook(EMIT_EVENT_HOOK, PumpInsideTheHook);
    // Had the nested request gone through, the count would be 2 after this call.
    PumpEvents();
    RemoveHook(EMIT_EVENT_HOOK, PumpInsideTheHook);
    EXPECT_EQ(pump.pumps, 1) << "the pump asked for inside the pump was not run";
    EXPECT_TRUE(KeyDown(KEY_ESCAPE)); // what the pump posted is read afterwards
    PumpEvents();
    EXPECT_EQ(pump.pumps, 2);
}

} // namespace
} // namespace platform
