/*
 * Looks up EGL's functions at run time, asks the current surface to preserve its back buffer, then
 * reads the setting back to learn whether it took. Each obstacle on the way gives false. The
 * window's context has to be current on the calling thread beforehand.
 */
#include "platform/window/sdl/kept_back_buffer.h"

#include <EGL/egl.h>
#include <dlfcn.h>

namespace platform {
namespace {

// Holds the EGL library SDL loaded, for as long as its functions are used here.
class LoadedEgl {
  public:
    // RTLD_NOLOAD gives a handle only if the library is already loaded, else null; a handle counts
    // as a reference, which the destructor gives back.
    LoadedEgl() : library_(dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD)) {}
    ~LoadedEgl() {
        if (library_) dlclose(library_);
    }
    // A copy would close the same handle twice.
    LoadedEgl(const LoadedEgl&) = delete;
    LoadedEgl& operator=(const LoadedEgl&) = delete;

    template <class Function> Function Find(const char* name) const {
        return library_ ? reinterpret_cast<Function>(dlsym(library_, name)) : nullptr;
    }

  private:
    void* library_;
};

} // namespace

bool KeepBackBufferAcrossSwaps() {
    const LoadedEgl egl;
    auto currentContext = egl.Find<PFNEGLGETCURRENTCONTEXTPROC>("eglGetCurrentContext");
    auto currentDisplay = egl.Find<PFNEGLGETCURRENTDISPLAYPROC>("eglGetCurrentDisplay");
    auto currentSurface = egl.Find<PFNEGLGETCURRENTSURFACEPROC>("eglGetCurrentSurface");
    auto setAttribute = egl.Find<PFNEGLSURFACEATTRIBPROC>("eglSurfaceAttrib");
    auto query = egl.Find<PFNEGLQUERYSURFACEPROC>("eglQuerySurface");
    // With no library every lookup is null, so this covers that case too.
    if (!currentContext || !currentDisplay || !currentSurface || !setAttribute || !query)
        return false;
    // The library may be loaded while the context is GLX's.
    if (currentContext() == EGL_NO_CONTEXT) return false;
    EGLDisplay display = currentDisplay();
    EGLSurface surface = currentSurface(EGL_DRAW);
    if (surface == EGL_NO_SURFACE) return false;
    // The answer comes from the query below, not from this call's result.
    setAttribute(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    EGLint behaviour = 0;
    return query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
           behaviour == EGL_BUFFER_PRESERVED;
}

} // namespace platform
