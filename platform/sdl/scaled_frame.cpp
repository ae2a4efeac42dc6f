/*
 * Keeps one texture-backed framebuffer that stands in for the window while drawing, then copies it
 * into the window's back buffer. Use makes or reuses it and binds it, Compose works between Use
 * and StopUsing, and Release frees the GL objects.
 */
#include "scaled_frame.h"

#include <SDL_opengl.h>

#include "platform/gl/gl_framebuffers.h"

namespace lawyer2d {

// Frees no GL objects, so the owner calls Release while the context is still current.
ScaledFrame::~ScaledFrame() = default;

bool ScaledFrame::Use(int width, int height) {
    if (!HaveFramebuffers()) return false;
    // An unchanged size skips the remaking, so what was already drawn in the frame stays.
    if (!framebuffer_ || width != width_ || height != height_) {
        Release();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        const unsigned framebuffer = MakeFramebuffer(texture);
        const bool complete = framebuffer != 0;
        texture_ = texture;
        framebuffer_ = framebuffer;
        width_ = width;
        height_ = height;
        // The names are stored before this test so that Release can delete the texture when no
        // framebuffer came.
        if (!complete) {
            Release();
            return false;
        }
        // A new frame starts black, as the window's did.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    BindFramebuffer(framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    inUse_ = true;
    return true;
}

void ScaledFrame::StopUsing() {
    if (inUse_) {
        BindFramebuffer(0);
        glReadBuffer(GL_BACK);
    }
    inUse_ = false;
}

void ScaledFrame::Compose(int x, int y, int width, int height, int drawableHeight, const float clear[3]) {
    if (!inUse_) return;
    BindDrawFramebuffer(0);
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Both have their origin bottom-left; the frame is drawn upright in its own.
    const int bottom = drawableHeight - y - height;
    // With a drawable 1080 tall, y 100 and height 800, bottom is 180.
    BlitFramebuffer(0, 0, width_, height_, x, bottom, x + width, bottom + height);
    BindDrawFramebuffer(framebuffer_);
}

void ScaledFrame::Release() {
    StopUsing();
    if (framebuffer_) DeleteFramebuffer(framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

} // namespace lawyer2d
