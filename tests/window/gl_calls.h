#pragma once
// Counts the draw calls and clears that reach GL while a GlCalls lives, by standing in for
// libepoxy's dispatch pointers (every GL call of the backend goes through them) and passing each
// call on to the driver's own function. Needs the window's context: make one after opening it.
#include <SDL.h>
#include <epoxy/gl.h>

namespace window_testing {

class GlCalls {
  public:
    GlCalls() {
        State& s = Current();
        s = State{};
        s.realDraw = reinterpret_cast<decltype(s.realDraw)>(SDL_GL_GetProcAddress("glDrawArrays"));
        s.realClear = reinterpret_cast<decltype(s.realClear)>(SDL_GL_GetProcAddress("glClear"));
        s.keptDraw = epoxy_glDrawArrays;
        s.keptClear = epoxy_glClear;
        epoxy_glDrawArrays = &Draw;
        epoxy_glClear = &Clear;
    }
    ~GlCalls() {
        epoxy_glDrawArrays = Current().keptDraw;
        epoxy_glClear = Current().keptClear;
    }
    GlCalls(const GlCalls&) = delete;
    GlCalls& operator=(const GlCalls&) = delete;

    int Draws() const { return Current().draws; }
    int Clears() const { return Current().clears; }
    void Reset() {
        Current().draws = 0;
        Current().clears = 0;
    }

  private:
    struct State {
        int draws = 0;
        int clears = 0;
        decltype(epoxy_glDrawArrays) realDraw = nullptr;
        decltype(epoxy_glClear) realClear = nullptr;
        decltype(epoxy_glDrawArrays) keptDraw = nullptr;
        decltype(epoxy_glClear) keptClear = nullptr;
    };
    static State& Current() {
        static State state;
        return state;
    }
    static void EPOXY_CALLSPEC Draw(GLenum mode, GLint first, GLsizei count) {
        ++Current().draws;
        Current().realDraw(mode, first, count);
    }
    static void EPOXY_CALLSPEC Clear(GLbitfield mask) {
        ++Current().clears;
        Current().realClear(mask);
    }
};

} // namespace window_testing
