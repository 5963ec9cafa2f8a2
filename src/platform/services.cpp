#include "platform/services.h"

#include "platform/window/window_backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/web/web_audio_output.h"
#include "platform/window/web/web_window.h"
#else
#include "platform/audio/sdl/sdl_audio_output.h"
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
    SetAudioOutput(nullptr);
}

} // namespace platform
