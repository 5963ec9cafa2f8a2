/*
 * fill_floor - the floor program of the measurement harness, plus the pixels Cadexa's screen
 * fills: the least an SDL2 + OpenGL program must do to show what the game shows every frame.
 * It is the B side of "game / fill floor" comparisons of frame CPU, start-up and memory.
 *
 * As the harness's floor: one 500x400 window titled "Cadexa" (GLX, as SDL picks by default),
 * cleared to white every frame and swapped; paced by itself (16 ms steps, 40 ms carried per 60
 * frames, a late frame resets the schedule); events polled every frame, ends on quit or while
 * Escape is held; reads settings.ini beside itself; decodes sound.ogg beside itself at start-up
 * and plays it on every key press through an audio callback.
 *
 * Added: an OpenGL 3.3 core context and one shader program that multiplies a texel by a vertex
 * colour, as the game draws; every frame, after the clear, one draw call of the rectangles listed
 * in footprint.txt beside the executable (written by `cadexa_bench --footprint`: the pixels of
 * the game's idle screen, row spans merged into rectangles, one per primitive layer), each
 * alpha-blended in its primitive's colour and alpha, sampled with bilinear filtering from a white
 * texture (across the rectangle where the game samples an image or a glyph). So it fills the
 * same pixels with the same blending as the game, and nothing else.
 */
#include "SDL.h"

#include <epoxy/gl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorbis/vorbisfile.h>

#define WIN_W 500
#define WIN_H 400
#define AUDIO_FREQ 44100
#define AUDIO_SAMPLES 512
#define STEP_MS 16
#define CARRY_PER_FRAME 40 /* 1000 - 60 * 16 */
#define CARRY_DIVISOR 60
#define TEXTURE_SIDE 64

typedef struct {
    Sint16* pcm; /* mono, device rate */
    int len;     /* samples */
    int pos;     /* next sample to play; pos >= len: silent */
} voice_t;

typedef struct {
    float x, y, u, v, r, g, b, a;
} vertex_t;

static voice_t g_voice;

static const char* VERTEX_SOURCE =
    "#version 330 core\n"
    "layout(location = 0) in vec2 position;\n"
    "layout(location = 1) in vec2 texcoord;\n"
    "layout(location = 2) in vec4 colour;\n"
    "uniform vec2 screenSize;\n"
    "out vec2 fragTexcoord;\n"
    "out vec4 fragColour;\n"
    "void main() {\n"
    "    gl_Position = vec4(position.x * 2.0 / screenSize.x - 1.0,\n"
    "                       1.0 - position.y * 2.0 / screenSize.y, 0.0, 1.0);\n"
    "    fragTexcoord = texcoord;\n"
    "    fragColour = colour;\n"
    "}\n";

static const char* FRAGMENT_SOURCE = "#version 330 core\n"
                                     "in vec2 fragTexcoord;\n"
                                     "in vec4 fragColour;\n"
                                     "uniform sampler2D image;\n"
                                     "out vec4 outColour;\n"
                                     "void main() {\n"
                                     "    outColour = texture(image, fragTexcoord) * fragColour;\n"
                                     "}\n";

static char* beside_exe(const char* name) {
    char* base = SDL_GetBasePath();
    size_t n = (base ? strlen(base) : 0) + strlen(name) + 1;
    char* p = malloc(n);
    if (p) snprintf(p, n, "%s%s", base ? base : "", name);
    SDL_free(base);
    return p;
}

/* Read settings.ini as the game does; the floor only needs the I/O. */
static void read_settings(void) {
    char* path = beside_exe("settings.ini");
    FILE* f = path ? fopen(path, "r") : NULL;
    if (f) {
        char line[256];
        while (fgets(line, sizeof line, f)) {
        }
        fclose(f);
    }
    free(path);
}

/* Decode an Ogg Vorbis file to mono S16 at `rate`. Returns 0 on success. */
static int load_ogg(const char* path, int rate, voice_t* v) {
    OggVorbis_File vf;
    if (ov_fopen(path, &vf) != 0) return -1;
    vorbis_info* vi = ov_info(&vf, -1);
    int ch = vi->channels, src_rate = (int)vi->rate;
    size_t cap = 1 << 16, len = 0;
    Sint16* raw = malloc(cap * sizeof(Sint16));
    char buf[8192];
    int section;
    long got;
    while (raw && (got = ov_read(&vf, buf, sizeof buf, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                                 &section)) > 0) {
        size_t frames = (size_t)got / (size_t)(2 * ch);
        if (len + frames > cap) {
            while (len + frames > cap)
                cap *= 2;
            Sint16* np = realloc(raw, cap * sizeof(Sint16));
            if (!np) {
                free(raw);
                raw = NULL;
                break;
            }
            raw = np;
        }
        const Sint16* s = (const Sint16*)buf;
        for (size_t i = 0; i < frames; i++) {
            int acc = 0;
            for (int c = 0; c < ch; c++)
                acc += s[i * (size_t)ch + (size_t)c];
            raw[len++] = (Sint16)(acc / ch);
        }
    }
    ov_clear(&vf);
    if (!raw) return -1;

    SDL_AudioStream* st = SDL_NewAudioStream(AUDIO_S16SYS, 1, src_rate, AUDIO_S16SYS, 1, rate);
    if (!st) {
        free(raw);
        return -1;
    }
    SDL_AudioStreamPut(st, raw, (int)(len * sizeof(Sint16)));
    SDL_AudioStreamFlush(st);
    int avail = SDL_AudioStreamAvailable(st);
    v->pcm = malloc(avail > 0 ? (size_t)avail : 1);
    v->len = v->pcm ? SDL_AudioStreamGet(st, v->pcm, avail) / (int)sizeof(Sint16) : 0;
    v->pos = v->len;
    SDL_FreeAudioStream(st);
    free(raw);
    return v->pcm ? 0 : -1;
}

static void SDLCALL mix(void* ud, Uint8* stream, int bytes) {
    voice_t* v = ud;
    Sint16* out = (Sint16*)stream;
    int frames = bytes / (int)(2 * sizeof(Sint16));
    memset(stream, 0, (size_t)bytes);
    for (int i = 0; i < frames && v->pos < v->len; i++) {
        int s = v->pcm[v->pos++];
        for (int c = 0; c < 2; c++) {
            int m = out[2 * i + c] + s;
            out[2 * i + c] = (Sint16)(m > 32767 ? 32767 : m < -32768 ? -32768 : m);
        }
    }
}

/* The rectangles of footprint.txt as triangles; returns the vertex count (0 on failure). */
static int load_footprint(vertex_t** out) {
    char* path = beside_exe("footprint.txt");
    FILE* f = path ? fopen(path, "r") : NULL;
    free(path);
    if (!f) return 0;
    int count = 0, cap = 0;
    vertex_t* v = NULL;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        int l, t, r, b, textured, red, green, blue;
        float a;
        if (line[0] == '#' || sscanf(line, "%d %d %d %d %d %d %d %d %f", &l, &t, &r, &b, &textured,
                                     &red, &green, &blue, &a) != 9)
            continue;
        if (count + 6 > cap) {
            cap = cap ? cap * 2 : 1024;
            vertex_t* grown = realloc(v, (size_t)cap * sizeof *v);
            if (!grown) break;
            v = grown;
        }
        /* Solid rectangles read one texel; textured ones are sampled across the texture. */
        float u0 = textured ? 0.0f : 0.5f, u1 = textured ? 1.0f : 0.5f;
        float fr = (float)red / 255.0f, fg = (float)green / 255.0f, fb = (float)blue / 255.0f;
        vertex_t corner[4] = {{(float)l, (float)t, u0, u0, fr, fg, fb, a},
                              {(float)r, (float)t, u1, u0, fr, fg, fb, a},
                              {(float)r, (float)b, u1, u1, fr, fg, fb, a},
                              {(float)l, (float)b, u0, u1, fr, fg, fb, a}};
        static const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; i++)
            v[count++] = corner[order[i]];
    }
    fclose(f);
    *out = v;
    return count;
}

static GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    return shader;
}

/* Uploads everything the frames draw; returns the vertex count. */
static int set_up_drawing(void) {
    vertex_t* vertices = NULL;
    int count = load_footprint(&vertices);
    if (count == 0) fprintf(stderr, "fill_floor: no footprint.txt beside the executable\n");
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, VERTEX_SOURCE));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE));
    glLinkProgram(program);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "screenSize"), WIN_W, WIN_H);

    GLuint vao, vbo, texture;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)count * (GLsizeiptr)sizeof(vertex_t), vertices,
                 GL_STATIC_DRAW);
    free(vertices);
    for (int i = 0; i < 3; i++)
        glEnableVertexAttribArray((GLuint)i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(vertex_t), (void*)0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(vertex_t), (void*)(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(vertex_t), (void*)(4 * sizeof(float)));

    static unsigned char white[TEXTURE_SIDE * TEXTURE_SIDE * 4];
    memset(white, 255, sizeof white);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TEXTURE_SIDE, TEXTURE_SIDE, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, white);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return count;
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    read_settings();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "fill_floor: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* win = SDL_CreateWindow("Cadexa", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       WIN_W, WIN_H, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = win ? SDL_GL_CreateContext(win) : NULL;
    if (!gl) {
        fprintf(stderr, "fill_floor: window/GL: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0); /* pacing is the program's own */
    int vertex_count = set_up_drawing();

    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = AUDIO_FREQ;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = AUDIO_SAMPLES;
    want.callback = mix;
    want.userdata = &g_voice;
    char* ogg = beside_exe("sound.ogg");
    if (!ogg || load_ogg(ogg, AUDIO_FREQ, &g_voice) != 0)
        fprintf(stderr, "fill_floor: cannot decode sound.ogg beside the executable\n");
    free(ogg);
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (!dev)
        fprintf(stderr, "fill_floor: no audio: %s\n", SDL_GetError());
    else
        SDL_PauseAudioDevice(dev, 0);

    Uint32 next = SDL_GetTicks();
    int carry = 0, running = 1;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                running = 0;
            else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_ESCAPE)
                    running = 0;
                else if (dev) {
                    SDL_LockAudioDevice(dev);
                    g_voice.pos = 0;
                    SDL_UnlockAudioDevice(dev);
                }
            }
        }
        if (SDL_GetKeyboardState(NULL)[SDL_SCANCODE_ESCAPE]) running = 0;
        if (!running) break;

        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, vertex_count);
        SDL_GL_SwapWindow(win);

        next += STEP_MS;
        carry += CARRY_PER_FRAME;
        if (carry >= CARRY_DIVISOR) {
            carry -= CARRY_DIVISOR;
            next += 1;
        }
        Uint32 now = SDL_GetTicks();
        if ((Sint32)(next - now) > 0)
            SDL_Delay(next - now);
        else if ((Sint32)(now - next) > 0) {
            next = now;
            carry = 0;
        } /* late: reset */
    }

    if (dev) SDL_CloseAudioDevice(dev);
    free(g_voice.pcm);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
