#include "scaled_frame.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace lawyer2d {

namespace {

// The framebuffer entry points, looked up once per process.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
};

FramebufferCalls calls;

template <typename T>
void Look(T& out, const char* name) {
    out = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

} // namespace

ScaledFrame::~ScaledFrame() = default;

bool ScaledFrame::Load() {
    if (loaded_) return available_;
    loaded_ = true;
    Look(calls.gen, "glGenFramebuffers");
    Look(calls.remove, "glDeleteFramebuffers");
    Look(calls.bind, "glBindFramebuffer");
    Look(calls.attach, "glFramebufferTexture2D");
    Look(calls.status, "glCheckFramebufferStatus");
    Look(calls.blit, "glBlitFramebuffer");
    available_ = calls.gen && calls.remove && calls.bind && calls.attach && calls.status && calls.blit;
    return available_;
}

bool ScaledFrame::Use(int width, int height) {
    if (!Load()) return false;
    if (!framebuffer_ || width != width_ || height != height_) {
        Release();
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        calls.gen(1, &framebuffer);
        calls.bind(GL_FRAMEBUFFER, framebuffer);
        calls.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = calls.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        texture_ = texture;
        framebuffer_ = framebuffer;
        width_ = width;
        height_ = height;
        if (!complete) {
            Release();
            return false;
        }
        // A new frame starts black, as the window's did.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    calls.bind(GL_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    inUse_ = true;
    return true;
}

void ScaledFrame::StopUsing() {
    if (inUse_) {
        calls.bind(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    inUse_ = false;
}

void ScaledFrame::Compose(int x, int y, int width, int height, int drawableHeight, const float clear[3]) {
    if (!inUse_) return;
    calls.bind(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Both have their origin bottom-left; the frame is drawn upright in its own.
    const int bottom = drawableHeight - y - height;
    calls.blit(0, 0, width_, height_, x, bottom, x + width, bottom + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    calls.bind(GL_DRAW_FRAMEBUFFER, framebuffer_);
}

void ScaledFrame::Release() {
    StopUsing();
    if (framebuffer_) calls.remove(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

} // namespace lawyer2d
