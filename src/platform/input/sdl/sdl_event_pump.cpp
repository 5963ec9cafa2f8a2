/*
 * Drains SDL's queue and hands each event to Post, which sorts it by type. A key down also looks
 * one event ahead and removes the text it finds there, so the polling loop meets only text that no
 * key claimed. Mouse events update the stored pointer before they post, and later key events reuse
 * that position. Window events mainly set two flags, which stay up until their Take method reads
 * and clears them.
 */
#include "platform/input/sdl/sdl_event_pump.h"

#include "platform/input/sdl/key_map.h"
#include "platform/wrapping_int.h"

#include <SDL.h>
#include <vector>

namespace platform {
namespace {

// SDL numbers the middle button 2 and the right one 3, so its number cannot be passed through.
// Zero marks a button that Post does not report.
int32_t ButtonNumber(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

// The characters of UTF-8 text in order, up to a broken sequence.
std::vector<char32_t> Characters(const char* utf8) {
    std::vector<char32_t> characters;
    for (size_t at = 0; utf8[at] != '\0';) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        // A continuation byte (0x80 to 0xBF) cannot start a character; what was decoded before it
        // is kept.
        if (length == 0) break;
        // The shift leaves the lead byte's payload bits: for C3 A9 the mask is 0x1F, C3 gives 3,
        // and (3 << 6) | 0x29 is 0xE9, "é".
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(utf8[at + i]);
            // The terminating zero fails this test too, so text cut off inside a character is
            // never read past its end.
            if ((next & 0xC0) != 0x80) return characters;
            code = (code << 6) | (next & 0x3Fu);
        }
        characters.push_back(code);
        at += length;
    }
    return characters;
}

// The text event right behind a key down, which says what that key typed; taken off the queue.
std::vector<char32_t> TakeTypedCharacters() {
    SDL_Event next;
    // The peek accepts any type because only the very next event may belong to the key; asking for
    // text alone could find text further back, typed by a later key.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return {};
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return Characters(next.text.text);
}

} // namespace

void SdlEventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Post(event);
}

bool SdlEventPump::TakeWindowChanged() {
    bool changed = windowChanged_;
    windowChanged_ = false;
    return changed;
}

bool SdlEventPump::TakeWindowEvent() {
    bool happened = windowEvent_;
    windowEvent_ = false;
    return happened;
}

void SdlEventPump::SetPointer(int32_t windowX, int32_t windowY) {
    // The offset is applied when a position arrives, so a new mapping takes effect at the next
    // mouse event. With an offset of 100, window x 260 becomes 160, and a pointer over the left
    // bar becomes negative.
    pointerX_ = platform::WrappingSubtract(windowX, mapping_.offsetX);
    pointerY_ = platform::WrappingSubtract(windowY, mapping_.offsetY);
}

void SdlEventPump::PostTyped(std::span<const char32_t> characters) {
    for (const char32_t character : characters) {
        auto typed = Event::Create(EVENT_KEYDOWN, nullptr, 0, 0, pointerX_, pointerY_);
        typed->character = character;
        PostEvent(typed);
    }
}

void SdlEventPump::PostKey(const SDL_Event& event) {
    // A key up leaves the queue alone, so text behind it is posted separately.
    const std::vector<char32_t> text =
        event.type == SDL_KEYDOWN ? TakeTypedCharacters() : std::vector<char32_t>();
    const char32_t typed = text.empty() ? 0 : text.front();
    const int32_t code = VirtualKeyCode(event.key.keysym.scancode, event.key.keysym.sym);
    // The key typed the first character; what else came with it is pressed after it, in order.
    const auto rest = std::span<const char32_t>(text).subspan(text.empty() ? 0 : 1);
    // A key without a code still counts if it typed something: "ü" on a German layout is posted
    // with code 0 and its character.
    if (code == 0 && typed == 0) return;
    int32_t id = EVENT_KEYDOWN;
    if (event.type == SDL_KEYUP)
        id = EVENT_KEYUP;
    else if (event.key.repeat != 0)
        id = EVENT_KEYREPEAT;
    auto posted = Event::Create(id, nullptr, code, 0, pointerX_, pointerY_);
    posted->character = typed;
    PostEvent(posted);
    PostTyped(rest);
}

void SdlEventPump::NoteWindowEvent(uint8_t windowEvent) {
    windowEvent_ = true;
    switch (windowEvent) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        windowChanged_ = true;
        return;
    default:
        return;
    }
}

void SdlEventPump::Post(const SDL_Event& event) {
    // The pointer is read when this is called, so SetPointer has to run first.
    auto post = [this](int32_t id, int32_t data) {
        PostEvent(Event::Create(id, nullptr, data, 0, pointerX_, pointerY_));
    };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKey(event);
        return;
    case SDL_TEXTINPUT:
        // An input method may commit several characters at once: each is a press of its own.
        PostTyped(Characters(event.text.text));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        SetPointer(event.button.x, event.button.y);
        int32_t button = ButtonNumber(event.button.button);
        // The pointer has already moved by now, even for a button that is not reported.
        if (button == 0) return;
        post(event.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP, button);
        return;
    }
    case SDL_MOUSEMOTION:
        SetPointer(event.motion.x, event.motion.y);
        post(EVENT_MOUSEMOVE, 0);
        return;
    case SDL_WINDOWEVENT:
        NoteWindowEvent(event.window.event);
        // By default SDL follows the closing of the last window with SDL_QUIT, so one click can
        // post both close events.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) post(EVENT_WINDOWCLOSE, 0);
        return;
    case SDL_QUIT:
        post(EVENT_APPTERMINATE, 0);
        return;
    default:
        return;
    }
}

} // namespace platform
