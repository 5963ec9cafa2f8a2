/*
 * Checks VirtualKeyCode against three tables of SDL key pairs. Each row joins a physical key with
 * the symbol the layout gives it, and the tables differ in which of the two has to decide the
 * result. In the first they agree, in the second Num Lock changes the symbol, and in the third
 * another layout sets them at odds. A failing row prints its name and the remaining rows still
 * run.
 */
#include "platform/input/sdl/key_map.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace {

using platform::VirtualKeyCode;

// The expected codes are written as plain numbers, so a changed constant elsewhere cannot shift
// both sides of the comparison. A key without a mapping expects 0.
struct KeyCase {
    const char* name;
    // The key's position on the keyboard, the same under every layout.
    SDL_Scancode scancode;
    // The symbol the current layout gives that key.
    SDL_Keycode keycode;
    int32_t expected;
};

// The keys the game and the toolkit look at, and one of each family of the others.
constexpr KeyCase KEYS[] = {
    {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
    {"left arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
    {"up arrow", SDL_SCANCODE_UP, SDLK_UP, 38},
    {"right arrow", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
    {"down arrow", SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
    {"digit 0", SDL_SCANCODE_0, SDLK_0, 48},
    {"digit 7", SDL_SCANCODE_7, SDLK_7, 55},
    {"digit 9", SDL_SCANCODE_9, SDLK_9, 57},
    {"letter a", SDL_SCANCODE_A, SDLK_a, 65},
    {"letter z", SDL_SCANCODE_Z, SDLK_z, 90},
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 9},
    {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 112},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, 123},
    {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16},
    {"right ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
    {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, 18},
    {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
    {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 45},
    {"home", SDL_SCANCODE_HOME, SDLK_HOME, 36},
    {"end", SDL_SCANCODE_END, SDLK_END, 35},
    {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33},
    {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
    {"full stop", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190},
    {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
    {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 189},
    {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186},
    {"back quote", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
    {"left bracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
    {"quote", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
    {"unknown key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0},
    {"nothing", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
};

// Letters expect the code of the capital: SDLK_a is 97, but the result is 65. Both Enter keys
// share 13 although their scancodes and keycodes differ.
TEST(VirtualKeyCode, MapsEachKeyToItsVirtualKeyCode) {
    for (const KeyCase& k : KEYS)
        EXPECT_EQ(VirtualKeyCode(k.scancode, k.keycode), k.expected) << k.name;
}

// With Num Lock off the layout reports the keypad keys as navigation keys; the game still wants
// the keypad digit or point.
constexpr KeyCase KEYPAD[] = {
    {"keypad 0, num lock on", SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
    {"keypad 0, num lock off", SDL_SCANCODE_KP_0, SDLK_INSERT, 96},
    {"keypad 1, num lock off", SDL_SCANCODE_KP_1, SDLK_END, 97},
    {"keypad 4, num lock off", SDL_SCANCODE_KP_4, SDLK_LEFT, 100},
    {"keypad 5, num lock on", SDL_SCANCODE_KP_5, SDLK_KP_5, 101},
    {"keypad 5, num lock off", SDL_SCANCODE_KP_5, SDLK_UNKNOWN, 101},
    {"keypad 9, num lock on", SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
    {"keypad 9, num lock off", SDL_SCANCODE_KP_9, SDLK_PAGEUP, 105},
    {"keypad point, num lock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110},
    {"keypad point, num lock off", SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, 110},
};

// Digit n gives 96 + n and the point 110, whatever the keycode says. With Num Lock off, keypad 4
// arrives as SDLK_LEFT, which would give 37 like the arrow key, so the scancode has to take
// precedence here. For keypad 5 the keycode is then SDLK_UNKNOWN and only the scancode can tell.
TEST(VirtualKeyCode, KeypadDigitsAndPointIgnoreNumLock) {
    for (const KeyCase& k : KEYPAD)
        EXPECT_EQ(VirtualKeyCode(k.scancode, k.keycode), k.expected) << k.name;
}

// On another layout the letters follow the printed symbol, the digit row its position.
constexpr KeyCase OTHER_LAYOUT[] = {
    {"the key in the place of Q typing a", SDL_SCANCODE_Q, SDLK_a, 65},
    {"the key in the place of 1 typing &", SDL_SCANCODE_1, SDLK_AMPERSAND, 49},
    {"the key in the place of M typing comma", SDL_SCANCODE_M, SDLK_COMMA, 188},
};

// The key in the place of Q gives 65 for its printed a, while the key in the place of 1 gives 49
// although it types &. Punctuation goes with the letters: the key in the place of M gives 188 for
// its comma.
TEST(VirtualKeyCode, LettersFollowTheLayoutAndTheDigitRowItsPosition) {
    for (const KeyCase& k : OTHER_LAYOUT)
        EXPECT_EQ(VirtualKeyCode(k.scancode, k.keycode), k.expected) << k.name;
}

} // namespace
