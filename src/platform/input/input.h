#pragma once
// Polled input. PumpEvents, called once per frame by the frame loop, takes in what the window
// system has pending: the installed EventPump turns each into an Event and hands it to
// PostEvent, which keeps the held keys, the pointer position and the close request up to date
// and then emits the event through the hook chain, where the gadgets receive it. The polls read
// the state that pump left and never pump themselves, so events reach the gadgets at that one
// point of the frame and never in the middle of an update. Tests post events themselves, or
// queue them in a stand-in pump (input/testing).
#include "platform/input/event.h"

#include <cstdint>
#include <memory>

namespace platform {

// Virtual-key codes of the keys the game and the toolkit look at.
constexpr int32_t KEY_BACKSPACE = 8;
constexpr int32_t KEY_TAB = 9;
constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_SPACE = 32;
constexpr int32_t KEY_LEFT = 37;
constexpr int32_t KEY_UP = 38;
constexpr int32_t KEY_RIGHT = 39;
constexpr int32_t KEY_DOWN = 40;
constexpr int32_t KEY_0 = 48;    // digit row 48..57
constexpr int32_t KEY_A = 65;    // letters 65..90
constexpr int32_t KEY_NUM0 = 96; // keypad digits 96..105
constexpr int32_t KEY_NUMDECIMAL = 110;
constexpr int32_t KEY_F1 = 112; // function keys 112..123
constexpr int32_t KEY_PERIOD = 190;

class EventPump {
  public:
    virtual ~EventPump() = default;
    // Turns every pending window-system event into PostEvent calls.
    virtual void Pump() = 0;
};

// Installs the pump that PumpEvents runs; nullptr leaves nothing to pump. Caller keeps
// ownership.
void SetEventPump(EventPump* pump);
EventPump* GetEventPump();

// Runs the installed pump. A PumpEvents from inside the pump (a hook or a gadget callback that
// asks again) does nothing: the pump is never re-entered.
void PumpEvents();

// Updates the polled state from the event, then emits it through the hook chain.
void PostEvent(const std::shared_ptr<Event>& event);

// As the last pump left them.
bool KeyDown(int32_t code);
int32_t MouseX();
int32_t MouseY();
// True once for every window-close or quit request since the last call.
bool AppTerminate();

// Forgets held keys, pointer position and close request (tests start from a clean slate).
void ResetInput();

} // namespace platform
