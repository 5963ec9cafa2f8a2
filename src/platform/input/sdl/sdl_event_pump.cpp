#include "platform/input/sdl/sdl_event_pump.h"

#include "platform/input/sdl/key_map.h"

#include <SDL.h>

namespace platform {
namespace {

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

void SdlEventPump::NoteWindowEvent(uint8_t windowEvent) {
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
    auto post = [this](int32_t id, int32_t data) {
        PostEvent(Event::Create(id, nullptr, data, 0, pointerX_, pointerY_));
    };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int32_t code = VirtualKeyCode(event.key.keysym.scancode, event.key.keysym.sym);
        if (code == 0) return;
        if (event.type == SDL_KEYUP)
            post(EVENT_KEYUP, code);
        else
            post(event.key.repeat != 0 ? EVENT_KEYREPEAT : EVENT_KEYDOWN, code);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        pointerX_ = event.button.x;
        pointerY_ = event.button.y;
        int32_t button = ButtonNumber(event.button.button);
        if (button == 0) return;
        post(event.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP, button);
        return;
    }
    case SDL_MOUSEMOTION:
        pointerX_ = event.motion.x;
        pointerY_ = event.motion.y;
        post(EVENT_MOUSEMOVE, 0);
        return;
    case SDL_WINDOWEVENT:
        NoteWindowEvent(event.window.event);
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
