/*
 * Looks a key up in up to three steps, and the first hit wins: the table by keyboard position,
 * then the run of letters by arithmetic, then the table by keycode. A table lookup gives 0 for no
 * match, so neither table may hold a virtual-key code of 0. Nothing is kept between calls.
 */
#include "platform/input/sdl/key_map.h"

#include <SDL.h>
#include <iterator>

namespace platform {
namespace {

struct KeyPair {
    int32_t sdl;
    int32_t virtualKey;
};

// Keys whose meaning is their place on the keyboard, not the symbol the layout prints on them.
constexpr KeyPair SCANCODES[] = {
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},
    {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},
    {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},
    {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_0, 48},
    {SDL_SCANCODE_1, 49},
    {SDL_SCANCODE_2, 50},
    {SDL_SCANCODE_3, 51},
    {SDL_SCANCODE_4, 52},
    {SDL_SCANCODE_5, 53},
    {SDL_SCANCODE_6, 54},
    {SDL_SCANCODE_7, 55},
    {SDL_SCANCODE_8, 56},
    {SDL_SCANCODE_9, 57},
};

// Letters are left out because VirtualKeyCode computes theirs. The left and right Shift, Ctrl and
// Alt share one code each, so the code alone does not tell the sides apart.
constexpr KeyPair KEYCODES[] = {
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, 37},
    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    {SDLK_F1, 112},
    {SDLK_F2, 113},
    {SDLK_F3, 114},
    {SDLK_F4, 115},
    {SDLK_F5, 116},
    {SDLK_F6, 117},
    {SDLK_F7, 118},
    {SDLK_F8, 119},
    {SDLK_F9, 120},
    {SDLK_F10, 121},
    {SDLK_F11, 122},
    {SDLK_F12, 123},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

int32_t Find(const KeyPair* begin, const KeyPair* end, int32_t sdl) {
    for (const KeyPair* p = begin; p != end; ++p)
        if (p->sdl == sdl) return p->virtualKey;
    return 0;
}

} // namespace

int32_t VirtualKeyCode(int32_t sdlScancode, int32_t sdlKeycode) {
    // Position must be tried first: on a French layout the key at SDL_SCANCODE_1 has the keycode
    // of '&', which the keycode table lacks, yet it still gives 49.
    if (int32_t code = Find(std::begin(SCANCODES), std::end(SCANCODES), sdlScancode)) return code;
    // SDL's letter keycodes are the lower-case characters whether or not Shift is held, so 'c'
    // gives 65 + (99 - 97) = 67.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 65 + (sdlKeycode - SDLK_a);
    return Find(std::begin(KEYCODES), std::end(KEYCODES), sdlKeycode);
}

} // namespace platform
