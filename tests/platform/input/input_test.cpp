#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class Input : public testing::Test {
  protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override {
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

// A pump that posts a key-down whose hook polls again, as a gadget callback may.
class ReentrantPump : public EventPump {
  public:
    void Pump() override {
        ++pumps;
        if (pumps == 1) PostEvent(Event::Create(EVENT_KEYDOWN, nullptr, KEY_ESCAPE));
    }
    int pumps = 0;
};

ObjectPtr PollInsideTheHook(int32_t, ObjectPtr data, ObjectPtr) {
    KeyDown(KEY_ESCAPE);
    return data;
}

TEST_F(Input, everyPollPumpsFirstButThePumpIsNeverReentered) {
    ReentrantPump pump;
    SetEventPump(&pump);
    AddHook(EMIT_EVENT_HOOK, PollInsideTheHook);
    EXPECT_TRUE(KeyDown(KEY_ESCAPE)); // the pump's event is seen by the poll that pumped it
    RemoveHook(EMIT_EVENT_HOOK, PollInsideTheHook);
    EXPECT_EQ(pump.pumps, 1);
    MouseX();
    AppTerminate();
    EXPECT_EQ(pump.pumps, 3);
}

} // namespace
} // namespace platform
