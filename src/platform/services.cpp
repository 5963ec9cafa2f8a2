#include "platform/services.h"

#include "platform/audio/sdl/sdl_audio_output.h"
#include "platform/window/sdl/sdl_window.h"
#include "platform/window/window_backend.h"

namespace platform {

SystemServices::SystemServices() : audio_(SdlAudioOutput::Open()) {
    SetAudioOutput(audio_.get());
    SetWindowBackend(&SdlWindowBackend());
}

SystemServices::~SystemServices() {
    SetWindowBackend(nullptr);
    SetAudioOutput(nullptr);
}

} // namespace platform
