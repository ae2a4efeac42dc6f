/*
 * Creates a texture together with a framebuffer that draws into it, and deletes both with the
 * object. Make gives either a complete, transparent canvas or null, with both names deleted again.
 * The constructor takes over the GL names it is handed.
 */
#include "web_canvas.h"

#include <GLES3/gl3.h>

#include <utility>

namespace lawyer2d {

std::shared_ptr<WebCanvas> WebCanvas::Make(int width, int height, bool filtered, std::weak_ptr<DrawList> list) {
    // Errors left by earlier calls are drained first, so the check below sees only those raised
    // here.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint id = 0, framebuffer = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    const bool complete =
        glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &id);
        return nullptr;
    }
    // The nonzero framebuffer is what tells WebGlDrawExecutor that the texels are premultiplied.
    DrawTexture texture(id, width, height, filtered, false);
    texture.framebuffer = framebuffer;
    return std::make_shared<WebCanvas>(texture, std::move(list));
}

WebCanvas::WebCanvas(const DrawTexture& texture, std::weak_ptr<DrawList> list)
    : texture_(texture), list_(std::move(list)) {}

// Forget runs before the deletes because waiting commands may still need both names; a list
// already gone is skipped.
WebCanvas::~WebCanvas() {
    if (const auto list = list_.lock()) list->Forget(&texture_);
    const GLuint framebuffer = texture_.framebuffer, id = texture_.id;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &id);
}

} // namespace lawyer2d
