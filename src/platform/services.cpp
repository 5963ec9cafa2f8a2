/*
 * Picks the browser's or SDL's services at compile time and installs them for the rest of the
 * platform. The audio output is installed as a bare pointer while audio_ owns it, so it has to be
 * withdrawn before its owner goes.
 */
#include "platform/services.h"

#include "platform/window/window_backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/web/web_audio_output.h"
#include "platform/listen/web/web_listener.h"
#include "platform/window/web/web_window.h"
#else
#include "platform/audio/sdl/sdl_audio_output.h"
#include "platform/listen/sdl/sdl_listener.h"
#include "platform/window/sdl/sdl_window.h"
#endif

namespace platform {

SystemServices::SystemServices() {
#ifdef __EMSCRIPTEN__
    audio_ = WebAudioOutput::Open();
    SetWindowBackend(&WebWindowBackend());
#else
    audio_ = SdlAudioOutput::Open();
    SetWindowBackend(&SdlWindowBackend());
#endif
    SetAudioOutput(audio_.get());
}

SystemServices::~SystemServices() {
    SetWindowBackend(nullptr);
    // Members are destroyed after this body, so the output is still alive when it is withdrawn.
    SetAudioOutput(nullptr);
}

ListenStart StartListening(std::span<const std::string_view> words) {
#ifdef __EMSCRIPTEN__
    return WebListener::Start(words);
#else
    return SdlListener::Start(words);
#endif
}

} // namespace platform
