// cadexa_bench: the game's real screen, started as the program entry starts it and then run
// through a few scenarios, measured from inside. Prints the start-up split into stages, and per
// scenario the CPU time, heap allocations (a counting operator new), page faults, GL draw calls
// and uploads per frame, and how many frames were drawn rather than presented again unchanged.
// Needs a display (run it under Xvfb). With --footprint it prints instead the pixel rectangles
// the idle screen fills, for the fill-equivalent floor program to draw.
//
// SDL's start-up calls are timed by wrapping them here (the executable's definitions come before
// the library's); GL calls are counted by wrapping libepoxy's dispatch pointers. The game itself
// carries nothing for the benchmark.
#include "cadexa/settings.h"
#include "cadexa/startup.h"
#include "platform/app/app.h"
#include "platform/graphics/draw_geometry.h"
#include "platform/graphics/testing/recording_backend.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

// ---- counting allocations

namespace {
// Atomic because operator new can be called from any thread, not just the one running the frames.
std::atomic<uint64_t> allocations{0};
} // namespace

// Replaces the global operator new for the whole program. malloc may return null for a size of 0,
// which would look like a failure here, so one byte is asked for instead.
void* operator new(size_t size) {
    // Relaxed is enough: the counter orders no other memory, it must just lose no increment.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards without counting, so an array adds one to the counter and not two.
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    size_t alignment = static_cast<size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
    // bytes aligned to 32 ask for (20 + 31) / 32 * 32 = 32.
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// Memory from malloc and from aligned_alloc both goes back through free, so the forms of delete
// below have the same body. Nothing is counted here: the figure is allocations made, not blocks
// still held.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

// The monotonic clock does not jump when the system time is set, so differences between two
// readings hold.
double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// CPU time of the calling thread alone. Set against Usage(), which covers the whole process, it
// shows how much was spent on other threads.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct ProcessUsage {
    double cpuMs = 0;
    long minorFaults = 0;
    // A high-water mark, in kB on Linux: it does not fall again, so it is printed once at the end
    // and not as a difference between two readings.
    long maxRssKb = 0;
};

// User and system time are added up over all threads of the process, so time the driver spends on
// threads of its own counts too.
ProcessUsage Usage() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {ms(r.ru_utime) + ms(r.ru_stime), r.ru_minflt, r.ru_maxrss};
}

// ---- SDL's start-up, timed

double mainStart = 0;
// Milliseconds after mainStart; -1 means not reached yet, and is also what gets printed for a
// stage whose call was not made.
double sdlInitAt = -1, windowAt = -1, contextAt = -1, shownAt = -1, firstSwapAt = -1;
uint64_t swaps = 0;

// RTLD_NEXT searches the libraries loaded after the executable, and so finds SDL's own function.
// An ordinary lookup would find the wrapper of the same name, which would then call itself without
// end.
template <class Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Keeps the first time and ignores later calls, so a wrapper that runs once a frame can stamp
// without a check of its own.
void Stamp(double& at) {
    if (at < 0) at = NowMs() - mainStart;
}

} // namespace

extern "C" {
// Other subsystems may be started through this function as well; the time is taken when the video
// flag is among those asked for.
int SDL_InitSubSystem(Uint32 flags) {
    static auto real = Real<int (*)(Uint32)>("SDL_InitSubSystem");
    int result = real(flags);
    if (flags & SDL_INIT_VIDEO) Stamp(sdlInitAt);
    return result;
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static auto real =
        Real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow");
    // The stamp follows the real call, so the time SDL needs to make the window lies before it.
    SDL_Window* window = real(title, x, y, w, h, flags);
    Stamp(windowAt);
    return window;
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    static auto real = Real<SDL_GLContext (*)(SDL_Window*)>("SDL_GL_CreateContext");
    SDL_GLContext context = real(window);
    Stamp(contextAt);
    return context;
}
void SDL_ShowWindow(SDL_Window* window) {
    static auto real = Real<void (*)(SDL_Window*)>("SDL_ShowWindow");
    real(window);
    Stamp(shownAt);
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    // Counts frames handed to the display whether or not anything was drawn for them.
    ++swaps;
    Stamp(firstSwapAt);
}
}

namespace {

// ---- GL calls, counted

struct GlCounts {
    // Running totals; a scenario's share is the difference between two readings.
    uint64_t draws = 0, clears = 0, bufferUploads = 0, textureUploads = 0;
};
GlCounts gl;

// Each wrapper counts and calls the driver's own function; libepoxy's dispatch pointer is set
// to the wrapper, so every call the game makes through libepoxy passes here.
#define COUNTED(name, counter, params, args)                                                       \
    decltype(epoxy_##name) real_##name = nullptr;                                                  \
    void EPOXY_CALLSPEC counted_##name params {                                                    \
        ++gl.counter;                                                                              \
        real_##name args;                                                                          \
    }

// The one call counted as a draw. A batch of many shapes sent in one call counts once, and drawing
// through another GL entry point would not show up.
COUNTED(glDrawArrays, draws, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
COUNTED(glClear, clears, (GLbitfield mask), (mask))
COUNTED(glBufferData, bufferUploads,
        (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
        (target, size, data, usage))
COUNTED(glBufferSubData, bufferUploads,
        (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
        (target, offset, size, data))
COUNTED(glTexImage2D, textureUploads,
        (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
         GLint border, GLenum format, GLenum type, const void* pixels),
        (target, level, internalformat, width, height, border, format, type, pixels))
COUNTED(glTexSubImage2D, textureUploads,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
         GLenum format, GLenum type, const void* pixels),
        (target, level, xoffset, yoffset, width, height, format, type, pixels))
COUNTED(glGenerateMipmap, textureUploads, (GLenum target), (target))

// Needs the current context, which the driver's functions are looked up in.
#define COUNT(name)                                                                                \
    real_##name = reinterpret_cast<decltype(real_##name)>(SDL_GL_GetProcAddress(#name));           \
    epoxy_##name = counted_##name

void CountGlCalls() {
    // The driver's function is looked up afresh rather than copied from libepoxy's pointer: until
    // its first use that pointer can lead to a resolver which writes the driver's address over it,
    // and the wrapper would be gone.
    COUNT(glDrawArrays);
    COUNT(glClear);
    COUNT(glBufferData);
    COUNT(glBufferSubData);
    COUNT(glTexImage2D);
    COUNT(glTexSubImage2D);
    COUNT(glGenerateMipmap);
}

// ---- scenarios

struct Measured {
    // Points at the caller's text, which has to last until the results are printed; the scenarios
    // pass literals.
    const char* name = "";
    int frames = 0;
    int drawn = 0; // frames with at least one draw call
    // The whole process, then the thread that runs the frames.
    double cpuMs = 0, mainCpuMs = 0;
    uint64_t allocations = 0;
    long faults = 0;
    GlCounts gl;
};

// Runs up to `frames` frames, calling `before(frame)` ahead of each, until `done()`; measures
// them.
template <class Before, class Done>
Measured Run(const char* name, cadexa::cxGame& game, int frames, Before before, Done done) {
    // Holds totals for the run; Print divides them by the frames.
    Measured m;
    m.name = name;
    const ProcessUsage start = Usage();
    const double mainStartCpu = ThreadCpuMs();
    const uint64_t startAllocations = allocations.load();
    const GlCounts startGl = gl;
    // done() is asked ahead of a frame, so no frame runs after it turns true. The member is the
    // loop counter itself, which leaves the number of frames really run when the loop stops early.
    for (m.frames = 0; m.frames < frames && !done(); ++m.frames) {
        before(m.frames);
        // Compared after the frame: if no draw call was made in between, the frame was presented
        // again unchanged and does not count as drawn.
        const uint64_t drawsBefore = gl.draws;
        cadexa::RunFrame(game);
        if (gl.draws != drawsBefore) ++m.drawn;
    }
    const ProcessUsage end = Usage();
    m.cpuMs = end.cpuMs - start.cpuMs;
    m.mainCpuMs = ThreadCpuMs() - mainStartCpu;
    // The global counter, not the member of the same name; allocations of other threads during the
    // run are in it.
    m.allocations = allocations.load() - startAllocations;
    m.faults = end.minorFaults - start.minorFaults;
    m.gl = {gl.draws - startGl.draws, gl.clears - startGl.clears,
            gl.bufferUploads - startGl.bufferUploads, gl.textureUploads - startGl.textureUploads};
    return m;
}

// For scenarios with no end of their own: done() stays false, so exactly `frames` frames run.
template <class Before>
Measured Run(const char* name, cadexa::cxGame& game, int frames, Before before) {
    return Run(name, game, frames, before, [] { return false; });
}

// Enters as a platform event, with no SDL event made here, so a scenario needs no real pointer or
// keyboard.
void Post(int32_t id, int32_t data, int32_t x = 0, int32_t y = 0) {
    platform::PostEvent(platform::Event::Create(id, nullptr, data, 0, x, y));
}

// The values follow the order and widths of the heading printed in main; change both together. The
// drawn column is a share of the frames: 0 when all were presented unchanged, 1 when all were
// drawn.
void Print(const Measured& m) {
    // A double, so that 45 draws in 180 frames come out as 0.25 and not 0.
    const double n = m.frames;
    std::printf("%-22s %6d %8.3f %8.3f %7.2f %7.2f %6.2f %6.2f %6.2f %7.2f %7.3f\n", m.name,
                m.frames, m.cpuMs / n, m.mainCpuMs / n, static_cast<double>(m.allocations) / n,
                static_cast<double>(m.faults) / n, static_cast<double>(m.drawn) / n,
                static_cast<double>(m.gl.clears) / n, static_cast<double>(m.gl.draws) / n,
                static_cast<double>(m.gl.bufferUploads) / n,
                static_cast<double>(m.gl.textureUploads) / n);
}

// ---- the idle screen's pixel footprint

struct Footprint {
    int left, top, right, bottom; // pixels [left, right) x [top, bottom)
    bool textured;
    int red, green, blue;
    float alpha;
};

// Pixels whose centres a convex polygon holds, row by row, merged into rectangles where rows
// repeat.
void AddPolygonRows(const std::vector<platform::Point>& polygon, const platform::Viewport& clip,
                    const platform::DrawState& s, bool textured, std::vector<Footprint>& out) {
    // Fewer than three points enclose nothing, and an empty list has no first point to start from
    // below.
    if (polygon.size() < 3) return;
    float top = polygon[0].y, bottom = polygon[0].y;
    for (const auto& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The first row whose centre is not above the top edge: a top of 10 gives ceil(9.5) = 10,
    // while 10.6 gives ceil(10.1) = 11, because the centre of row 10, at 10.5, lies outside. The
    // end row follows the same rule and is itself left out, so shapes that share an edge share no
    // row.
    const int firstRow = std::max<int>(static_cast<int>(std::ceil(top - 0.5f)), clip.y);
    const int endRow =
        std::min<int>(static_cast<int>(std::ceil(bottom - 0.5f)), clip.y + clip.height);
    for (int row = firstRow; row < endRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        // Starts the wrong way round, so a row that crosses no edge ends with right below left and
        // is skipped.
        float from = 1e9f, to = -1e9f;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const auto& a = polygon[i];
            const auto& b = polygon[(i + 1) % polygon.size()];
            // One end is included and the other not, so a corner exactly on the centre line is not
            // counted for both edges of a side running through it. A level edge fails both tests,
            // which keeps the division below from dividing by zero.
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                // Where the edge meets the row's centre line: from (0, 0) to (10, 20) at y = 5.5
                // that is 5.5 / 20 * 10 = 2.75.
                const float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                // Just the outermost crossings are kept, which is why the polygon has to be
                // convex: a notch would be filled in.
                from = std::min(from, x);
                to = std::max(to, x);
            }
        }
        // The centre rule again, across: crossings at 2.75 and 8 give columns 3 to 7.
        const int left = std::max<int>(static_cast<int>(std::ceil(from - 0.5f)), clip.x);
        const int right =
            std::min<int>(static_cast<int>(std::ceil(to - 0.5f)), clip.x + clip.width);
        if (right <= left) continue;
        Footprint f{left,
                    row,
                    right,
                    row + 1,
                    textured,
                    s.ClampedRed(),
                    s.ClampedGreen(),
                    s.ClampedBlue(),
                    s.ClampedAlpha()};
        // A row can join the last rectangle alone, when that has the same sides and ends where
        // this row begins; an upright rectangle 30 rows high thus becomes one entry. Earlier ones
        // are left alone, which keeps the list in drawing order, as blending needs.
        if (!out.empty() && out.back().left == left && out.back().right == right &&
            out.back().bottom == row && out.back().textured == textured &&
            out.back().alpha == f.alpha && out.back().red == f.red) {
            out.back().bottom = row + 1;
        } else {
            out.push_back(f);
        }
    }
}

// The corners must run round the shape in order, since neighbours in the list are taken as its
// edges.
void AddQuad(const platform::Quad& quad, const platform::Viewport& clip,
             const platform::DrawState& s, bool textured, std::vector<Footprint>& out) {
    AddPolygonRows({std::begin(quad.corners), std::end(quad.corners)}, clip, s, textured, out);
}

// Turns the shapes of one frame into rectangles in the order they were drawn. Shapes that overlap
// are listed in full, because the pixels under both are filled twice.
std::vector<Footprint> FootprintOf(const std::vector<platform::DrawnPrimitive>& frame, int width,
                                   int height) {
    std::vector<Footprint> out;
    std::vector<platform::Point> outline;
    for (const auto& p : frame) {
        const auto& s = p.state;
        platform::Viewport clip = s.viewport;
        // What the window shows of the clip rectangle.
        const int right = std::min(clip.x + clip.width, width);
        const int bottom = std::min(clip.y + clip.height, height);
        // The right and bottom edges are taken before the corner moves. A clip from x = -20, 60
        // wide, ends at 40 and becomes 0 to 40; moved first, it would wrongly reach 60.
        clip.x = std::max(clip.x, 0);
        clip.y = std::max(clip.y, 0);
        // Negative for a viewport wholly outside the window; the rows then come out empty and add
        // nothing.
        clip.width = right - clip.x;
        clip.height = bottom - clip.y;
        switch (p.kind) {
        case platform::PrimitiveKind::Rect:
            AddQuad(platform::RectQuad(p.x, p.y, p.width, p.height, s), clip, s, false, out);
            break;
        case platform::PrimitiveKind::Line:
            AddQuad(platform::LineQuad(p.x, p.y, p.width, p.height, s), clip, s, false, out);
            break;
        case platform::PrimitiveKind::Oval:
            platform::OvalOutline(p.x, p.y, p.width, p.height, s, outline);
            AddPolygonRows(outline, clip, s, false, out);
            break;
        case platform::PrimitiveKind::Image:
            AddQuad(platform::ImageQuad(p.handleX, p.handleY, p.width, p.height, p.x, p.y, s), clip,
                    s, true, out);
            break;
        case platform::PrimitiveKind::TextRun: {
            // Runs along the text in the font's own units; the density goes to GlyphQuad next to
            // it.
            int pen = 0;
            for (char16_t code : p.text) {
                const platform::Glyph& glyph = s.font->GetGlyph(code);
                // A glyph without pixels, as a space can be, fills nothing but still moves the pen
                // on.
                if (glyph.width > 0 && glyph.height > 0)
                    AddQuad(platform::GlyphQuad(glyph, pen, s.font->Density(), p.x, p.y, s), clip,
                            s, true, out);
                pen += glyph.advance;
            }
            break;
        }
        // Adds no rectangle, so the window's background is not part of the list or of the pixel
        // total.
        case platform::PrimitiveKind::Clear:
            break;
        }
    }
    return out;
}

// Swaps the drawing backend for one that records, so the frames yield a list of shapes and not
// pixels.
int PrintFootprint(const cadexa::GameSettings& settings, const std::string& sounds) {
    platform::RecordingBackend recording;
    platform::SetDrawBackend(&recording);
    const auto game = cadexa::CreateGameScreen(settings, sounds);
    // The first preview, then the player's turn: the screen most frames show.
    for (int i = 0; i < 120; ++i) {
        // Emptied ahead of each frame, so after the loop the recording holds the last frame alone.
        recording.primitives.clear();
        game->Run();
        // 120 waits of 16 ms let about two seconds of real time pass.
        SDL_Delay(16);
    }
    // The backend is a local of this function; left in place, the drawing code would keep a
    // pointer to it after the return.
    platform::SetDrawBackend(nullptr);
    const auto rects = FootprintOf(recording.primitives, settings.width, settings.height);
    long pixels = 0;
    std::printf("# left top right bottom textured red green blue alpha\n");
    for (const Footprint& f : rects) {
        std::printf("%d %d %d %d %d %d %d %d %.4f\n", f.left, f.top, f.right, f.bottom,
                    f.textured ? 1 : 0, f.red, f.green, f.blue, f.alpha);
        // Widened before multiplying. Overlaps count once per shape, so the sum can exceed the
        // pixels of the window.
        pixels += static_cast<long>(f.right - f.left) * (f.bottom - f.top);
    }
    // Goes to stderr so that stdout carries nothing but the heading and the rectangles, ready to
    // be piped on.
    std::fprintf(stderr, "%zu rectangles, %ld pixels filled (window %d)\n", rects.size(), pixels,
                 settings.width * settings.height);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before anything that starts SDL, since the stamps are measured from it.
    mainStart = NowMs();
    int frames = 180;
    bool footprint = false;
    for (int i = 1; i < argc; ++i) {
        // A --frames at the end, without a number, falls through to the usage message. Text that
        // is no number reads as 0 and is raised to 1, so the averages have a frame to divide by.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--footprint") == 0)
            footprint = true;
        else {
            std::fprintf(stderr, "usage: cadexa_bench [--frames N] [--footprint]\n");
            return 2;
        }
    }
    // Beside its executable, as the game in the build folder: the Sound folder is there.
    const std::string sounds = (platform::ExecutableFolder() / "Sound").string();
    // Declared ahead of the game and therefore destroyed after it.
    cadexa::GameStartup startup;
    // The defaults, as a first run has them; no settings file is read or written.
    const auto ini = cadexa::TTarnIni::Create(u"");
    const cadexa::GameSettings settings = cadexa::ConvertSettings(cadexa::ReadSettings(*ini));
    const double audioDone = NowMs() - mainStart;
    const platform::GraphicsResult graphics =
        platform::OpenGraphics(settings.width, settings.height, settings.colourDepth, 60, 0);
    if (!graphics.ok) {
        std::fprintf(stderr, "cadexa_bench: no window: %s\n", graphics.error.c_str());
        return 1;
    }
    // Leaves before the GL calls are wrapped; the window is open by now all the same.
    if (footprint) return PrintFootprint(settings, sounds);
    const double graphicsDone = NowMs() - mainStart;
    const double startupCpu0 = Usage().cpuMs;
    // Between the two on purpose: the context exists once graphics are open, and wrapping before
    // the screen is built has its uploads pass through the wrappers too.
    CountGlCalls();
    const auto game = cadexa::CreateGameScreen(settings, sounds);
    const double assetsDone = NowMs() - mainStart;
    platform::SetClsColor(255, 255, 255);
    cadexa::DrawFirstFrameUnseen(*game);
    const double warmedUp = NowMs() - mainStart;
    // Read after the unseen frame, so what that one allocates is not charged to frame 1.
    const uint64_t allocationsAtStart = allocations.load();
    cadexa::RunFrame(*game);
    // Taken before any printing, to keep the report's own cost out of the start-up figures.
    const ProcessUsage afterFirst = Usage();

    std::printf("start-up, ms from main() (CPU of the whole process: %.1f ms, %.1f after the "
                "window)\n",
                afterFirst.cpuMs, afterFirst.cpuMs - startupCpu0);
    // These are times since main began, not lengths: what a stage took is the difference from the
    // one reached before it.
    std::printf("  %-34s %8.1f\n", "audio device open", audioDone);
    std::printf("  %-34s %8.1f\n", "SDL video started", sdlInitAt);
    std::printf("  %-34s %8.1f\n", "window made (hidden)", windowAt);
    std::printf("  %-34s %8.1f\n", "GL context made", contextAt);
    std::printf("  %-34s %8.1f\n", "drawing backend ready", graphicsDone);
    std::printf("  %-34s %8.1f\n", "assets loaded (game screen built)", assetsDone);
    std::printf("  %-34s %8.1f\n", "unseen first frame drawn", warmedUp);
    std::printf("  %-34s %8.1f\n", "window shown", shownAt);
    std::printf("  %-34s %8.1f\n", "first frame presented", firstSwapAt);
    std::printf("  allocations in frame 1: %llu\n\n",
                static_cast<unsigned long long>(allocations.load() - allocationsAtStart));

    std::printf("%-22s %6s %8s %8s %7s %7s %6s %6s %6s %7s %7s\n", "per frame", "frames", "cpu_ms",
                "main_ms", "allocs", "faults", "drawn", "clears", "draws", "vbuf_up", "tex_up");
    // Gathered first and printed after the last scenario, so no output falls between the measured
    // runs.
    std::vector<Measured> runs;
    // The first preview: keys flash and are spoken until the player's turn begins.
    runs.push_back(Run(
        "first preview", *game, 600, [](int) {}, [&] { return !game->View().preview.Running(); }));
    // Lets the last flash end before the steady runs.
    Run("settle", *game, 30, [](int) {});
    runs.push_back(Run("idle", *game, frames, [](int) {}));
    // The index steps through the 11 keys in turn: frame 0 flashes key 0, frame 20 key 1, frame
    // 220 key 0 again. With the default 180 frames that makes nine flashes.
    runs.push_back(Run("key flashes", *game, frames, [&](int i) {
        // A key lights up every 20 frames and stays red for 300 ms (18 frames).
        if (i % 20 == 0) game->numpad->Buttons()[static_cast<size_t>(i / 20 % 11)]->Flash();
    }));
    const auto& volume = *game->View().volumeslider;
    const int32_t knobX = volume.GetX() + volume.GetWidth() / 2;
    runs.push_back(Run("slider drag", *game, frames, [&](int i) {
        // Up and down the track, one pixel a frame.
        const int32_t span = volume.GetHeight() - 1;
        // Even passes go up and odd ones down. With a height of 101 the span is 100: frame 0 is at
        // 100 (the bottom), frame 99 at 1, frame 100 at 0, frame 199 at 99 and frame 200 at 100
        // again, so the knob does not jump at a turn.
        const int32_t along = i / span % 2 == 0 ? span - i % span : i % span;
        const int32_t y = volume.GetY() + along;
        if (i == 0) Post(platform::EVENT_MOUSEDOWN, 1, knobX, y);
        Post(platform::EVENT_MOUSEMOVE, 0, knobX, y);
    }));
    // Lets go of the knob; otherwise the button would still count as held in the scenarios that
    // follow.
    Post(platform::EVENT_MOUSEUP, 1, knobX, volume.GetY());
    runs.push_back(Run("keypad moving (Right)", *game, frames, [&](int i) {
        // Pressed once and not repeated: the key counts as held until the key up after the run.
        if (i == 0) Post(platform::EVENT_KEYDOWN, platform::KEY_RIGHT);
    }));
    Post(platform::EVENT_KEYUP, platform::KEY_RIGHT);
    // The picture of misses over the whole window, every character of the sequence on its own
    // cell with its character, neighbours in different shades: the most it draws for pi.
    cadexa::SequenceRecord record;
    // The values go round from 0 to 6, so two characters next to each other in the sequence
    // differ.
    for (size_t i = 0; i < cadexa::cxGame::piString.size(); ++i)
        record.misses.push_back(static_cast<uint32_t>(i % 7));
    game->SetRecord(&record);
    // A full press, down and up, so that the key is not left held.
    const auto typeM = [] {
        Post(platform::EVENT_KEYDOWN, cadexa::cxGame::MISS_PICTURE_KEY);
        Post(platform::EVENT_KEYUP, cadexa::cxGame::MISS_PICTURE_KEY);
    };
    runs.push_back(Run("misses picture", *game, frames, [&](int i) {
        // Typed inside the first frame's turn, so the cost of bringing up the picture is part of
        // the run.
        if (i == 0) typeM();
    }));
    typeM();
    // The game was given a pointer to a local that is destroyed before the game is, so it is taken
    // back here.
    game->SetRecord(nullptr);
    for (const Measured& m : runs)
        Print(m);
    // Both cover the whole process: the peak includes start-up, and the frames include the first
    // one and those run to settle, not just the scenarios listed.
    std::printf("\npeak RSS %ld kB; %llu frames presented\n", Usage().maxRssKb,
                static_cast<unsigned long long>(swaps));
    return 0;
}
