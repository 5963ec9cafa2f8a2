#include "platform/services.h"

#include "platform/audio/sdl/sdl_audio_output.h"
#include "platform/window/window_backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/window/web/web_window.h"
#else
#include "platform/window/sdl/sdl_window.h"
#endif

namespace platform {

SystemServices::SystemServices() : audio_(SdlAudioOutput::Open()) {
    SetAudioOutput(audio_.get());
#ifdef __EMSCRIPTEN__
    SetWindowBackend(&WebWindowBackend());
#else
    SetWindowBackend(&SdlWindowBackend());
#endif
}

SystemServices::~SystemServices() {
    SetWindowBackend(nullptr);
    SetAudioOutput(nullptr);
}

} // namespace platform
