/*
 * Puts made-up SDL events into SDL's queue and checks what the platform's input layer makes of
 * them. Nothing happens until PumpEvents takes the queue in; the events then reach the hook, which
 * copies them into two static lists. The tests compare those lists, in order, with what they
 * expect, and also poll the state left behind, such as held keys and the pointer position. The
 * fixture hooks in after the window's start-up events are through, so the lists start empty for
 * each test.
 */
#include "platform/input/event.h"
#include "window/window_fixture.h"

#include <SDL2/SDL.h>
#include <vector>

namespace {

using namespace platform;

// Equality over all four fields lets a test compare a whole run of events in one EXPECT_EQ, order
// and count included.
struct Seen {
    int32_t id, data, x, y;
    bool operator==(const Seen&) const = default;
};

// Used by the test framework to print a mismatch. The stream stays in hex until told otherwise, so
// std::dec has to come back before the data and the coordinates.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{0x" << std::hex << s.id << std::dec << ", " << s.data << ", " << s.x << ", "
               << s.y << "}";
}

// Static because the hook is a plain function with no fixture to write to. The list therefore
// outlives a test and has to be cleared by the next one.
std::vector<Seen>& SeenEvents() {
    static std::vector<Seen> seen;
    return seen;
}

// The character each key event typed, in order.
std::vector<char32_t>& SeenCharacters() {
    static std::vector<char32_t> seen;
    return seen;
}

// The cast gives null for data that is no Event, and such a call leaves no trace in the lists.
ObjectPtr Record(int32_t, ObjectPtr data, ObjectPtr) {
    auto* event = dynamic_cast<Event*>(data.get());
    // The window system sends moves of its own; only the ones at the test's spots count.
    if (event && (event->id != EVENT_MOUSEMOVE || event->x >= 1000))
        SeenEvents().push_back({event->id, event->data, event->x, event->y});
    // A key that typed nothing is recorded too, as 0, so the characters line up one to one with
    // the key downs and repeats.
    if (event && (event->id == EVENT_KEYDOWN || event->id == EVENT_KEYREPEAT))
        SeenCharacters().push_back(event->character);
    return data;
}

// Scancode and keycode are given apart so that a test can pair a key's place with the symbol
// another layout puts there.
void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    SDL_PushEvent(&e);
}

// The text is held inside the event in a fixed array; a longer string is cut there and still ends
// in a zero.
void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// x must be 1000 or more, or Record drops the move; that is far outside the 200 wide window.
void PushMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// For events told apart by type alone. The window event code matters for SDL_WINDOWEVENT; a quit
// has no such field and leaves it 0.
void PushType(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

class SdlInput : public window_testing::WindowTest {
  protected:
    // The hook goes in last: added before the pump, it would record the start-up events as well.
    void SetUp() override {
        WindowTest::SetUp();
        PumpEvents(); // lets the window system's own start-up events through first
        SeenEvents().clear();
        SeenCharacters().clear();
        AddHook(EMIT_EVENT_HOOK, Record);
    }
    // The hook comes off before the window closes, so events from the closing are not recorded.
    void TearDown() override {
        RemoveHook(EMIT_EVENT_HOOK, Record);
        WindowTest::TearDown();
    }
};

TEST_F(SdlInput, KeysReachTheHookAsVirtualKeyCodesWithThePointerPosition) {
    PushMove(1010, 1020);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_7, SDLK_7);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_7, SDLK_7, true);
    // The keypad's period is paired with the Delete symbol and must still arrive as 110, so here
    // the scancode decides.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_PERIOD, SDLK_DELETE);
    EXPECT_FALSE(KeyDown(55)) << "a poll reads only what the last pump took in";
    PumpEvents();
    EXPECT_TRUE(KeyDown(55));
    EXPECT_TRUE(KeyDown(KEY_NUMDECIMAL));
    // Key events carry the pointer position of the latest move: the key up below is expected at
    // 1011, 1021, not where the key went down.
    PushMove(1011, 1021);
    PushKey(SDL_KEYUP, SDL_SCANCODE_7, SDLK_7);
    PumpEvents();
    EXPECT_FALSE(KeyDown(55));
    EXPECT_EQ(SeenEvents(), (std::vector<Seen>{{EVENT_MOUSEMOVE, 0, 1010, 1020},
                                               {EVENT_KEYDOWN, 55, 1010, 1020},
                                               {EVENT_KEYREPEAT, 55, 1010, 1020},
                                               {EVENT_KEYDOWN, 110, 1010, 1020},
                                               {EVENT_MOUSEMOVE, 0, 1011, 1021},
                                               {EVENT_KEYUP, 55, 1011, 1021}}));
}

// SDL says what a key typed by a text event right behind the key's own: the two make one key
// event. Text with no key before it (from an input method) is a key down of its own, code 0.
TEST_F(SdlInput, WhatAKeyTypedGoesWithItsKeyEventAndTextWithoutAKeyIsAKeyOfItsOwn) {
    PushMove(1010, 1020);
    // The comma's place with the semicolon's symbol gives 186, the semicolon's code: here the
    // symbol decides, not the scancode.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_COMMA, SDLK_SEMICOLON);
    PushText(".");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_COMMA, SDLK_SEMICOLON, true);
    PushText(".");
    // The repeat has already taken its full stop, so this letter (U+00E9 in two bytes) has no key
    // left to go with.
    PushText("\xc3\xa9");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_5, SDLK_KP_5);
    PushKey(SDL_KEYUP, SDL_SCANCODE_KP_5, SDLK_KP_5);
    PumpEvents();
    EXPECT_EQ(SeenEvents(), (std::vector<Seen>{{EVENT_MOUSEMOVE, 0, 1010, 1020},
                                               {EVENT_KEYDOWN, 186, 1010, 1020},
                                               {EVENT_KEYREPEAT, 186, 1010, 1020},
                                               {EVENT_KEYDOWN, 0, 1010, 1020},
                                               {EVENT_KEYDOWN, 101, 1010, 1020},
                                               {EVENT_KEYUP, 101, 1010, 1020}}));
    // The last 0 is keypad 5, which no text followed; the key up adds nothing.
    EXPECT_EQ(SeenCharacters(), (std::vector<char32_t>{U'.', U'.', U'\u00e9', 0}));
    EXPECT_FALSE(KeyDown(0)) << "text alone holds no key";
}

// An input method commits what one compose sequence made at once, with or without a key.
TEST_F(SdlInput, EveryCharacterOfACommitIsPressedInOrder) {
    PushMove(1007, 1008);
    PushText("3.1");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_4, SDLK_KP_4);
    // The key takes the first character, 4, and the other two become presses with code 0. The
    // literal is split because a hex escape would swallow the 5 after it.
    PushText("4\xc3\xa9"
             "5");
    // The byte 0xff cannot occur in UTF-8: the 9 before it is pressed, the 2 after it is not.
    PushText("9\xff"
             "2");
    PumpEvents();
    const Seen typed{EVENT_KEYDOWN, 0, 1007, 1008};
    EXPECT_EQ(SeenEvents(), (std::vector<Seen>{{EVENT_MOUSEMOVE, 0, 1007, 1008},
                                               typed,
                                               typed,
                                               typed,
                                               {EVENT_KEYDOWN, 100, 1007, 1008},
                                               typed,
                                               typed,
                                               typed}));
    EXPECT_EQ(SeenCharacters(),
              (std::vector<char32_t>{U'3', U'.', U'1', U'4', U'\u00e9', U'5', U'9'}))
        << "a broken sequence ends what is pressed";
}

// SDL counts the middle button as 2 and the right one as 3; the hook must see them swapped. No
// move is pushed, so MouseX and MouseY come from the last button event.
TEST_F(SdlInput, MouseButtonsReachTheHookNumberedLeftRightMiddle) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1030, 1040);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1031, 1041);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1032, 1042);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1033, 1043);
    PumpEvents();
    EXPECT_EQ(MouseX(), 1033);
    EXPECT_EQ(MouseY(), 1043);
    EXPECT_EQ(SeenEvents(), (std::vector<Seen>{{EVENT_MOUSEDOWN, 1, 1030, 1040},
                                               {EVENT_MOUSEUP, 1, 1031, 1041},
                                               {EVENT_MOUSEDOWN, 2, 1032, 1042},
                                               {EVENT_MOUSEDOWN, 3, 1033, 1043}}));
}

TEST_F(SdlInput, QuitAndWindowCloseAreEachReportedOnce) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
        int32_t id;
    } cases[] = {{"quit", SDL_QUIT, 0, EVENT_APPTERMINATE},
                 {"window close", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, EVENT_WINDOWCLOSE}};
    for (const Case& c : cases) {
        SeenEvents().clear();
        PushType(c.type, c.windowEvent);
        PumpEvents();
        EXPECT_TRUE(AppTerminate()) << c.name;
        // Asking takes the request away, so the second call finds none.
        EXPECT_FALSE(AppTerminate()) << c.name;
        // An assertion that ends the test, since the next line reads element 0.
        ASSERT_EQ(SeenEvents().size(), 1u) << c.name;
        EXPECT_EQ(SeenEvents()[0].id, c.id) << c.name;
    }
}

} // namespace
