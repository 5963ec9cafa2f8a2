#pragma once
// The services the program runs on, chosen here and nowhere else: the sound card through SDL
// (silence where there is none) and the window on SDL, drawn with OpenGL, whose events the SDL
// event pump brings; in the browser, Web Audio and the page's canvas drawn with WebGL 2 instead.
// Time is the steady system clock unless another is installed. Listening, when the game asks for
// it, is SDL's capture device decoded by PocketSphinx (StartListening, listen.h); in the browser,
// the page's microphone decoded by PocketSphinx in a worker of the page's. Tests leave this
// out and install the stand-ins of the platform_testing library instead.
#include "platform/audio/audio.h"
#include "platform/listen/listen.h"

#include <memory>

namespace platform {

class SystemServices {
  public:
    // Installs them; the sound card is opened here.
    SystemServices();
    // Closes the window, if open, and the sound card, and installs nothing in their place.
    ~SystemServices();
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

  private:
    std::unique_ptr<AudioOutput> audio_;
};

} // namespace platform
