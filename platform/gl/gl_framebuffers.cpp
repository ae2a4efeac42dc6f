#include "gl_framebuffers.h"

#include "gl_calls.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace lawyer2d {

namespace {

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
};

#ifdef __EMSCRIPTEN__

FramebufferCalls calls{glGenFramebuffers,      glDeleteFramebuffers,     glBindFramebuffer,
                       glFramebufferTexture2D, glCheckFramebufferStatus, glBlitFramebuffer};

} // namespace

bool HaveFramebuffers() { return true; }

#else

FramebufferCalls calls;

template <typename T>
void Look(T& out, const char* name) {
    out = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

} // namespace

bool HaveFramebuffers() {
    static const bool available = [] {
        Look(calls.gen, "glGenFramebuffers");
        Look(calls.remove, "glDeleteFramebuffers");
        Look(calls.bind, "glBindFramebuffer");
        Look(calls.attach, "glFramebufferTexture2D");
        Look(calls.status, "glCheckFramebufferStatus");
        Look(calls.blit, "glBlitFramebuffer");
        return calls.gen && calls.remove && calls.bind && calls.attach && calls.status && calls.blit;
    }();
    return available;
}

#endif

unsigned MakeFramebuffer(unsigned texture) {
    GLuint framebuffer = 0;
    calls.gen(1, &framebuffer);
    calls.bind(GL_FRAMEBUFFER, framebuffer);
    calls.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (calls.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return framebuffer;
    calls.bind(GL_FRAMEBUFFER, 0);
    calls.remove(1, &framebuffer);
    return 0;
}

void DeleteFramebuffer(unsigned framebuffer) {
    const GLuint name = framebuffer;
    calls.remove(1, &name);
}

void BindFramebuffer(unsigned framebuffer) { calls.bind(GL_FRAMEBUFFER, framebuffer); }
void BindDrawFramebuffer(unsigned framebuffer) { calls.bind(GL_DRAW_FRAMEBUFFER, framebuffer); }

void BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
    calls.blit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace lawyer2d
