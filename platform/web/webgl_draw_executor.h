#pragma once

#include <cstdint>
#include <memory>

#include "platform/draw/draw_list.h"

namespace lawyer2d {

// Draws draw lists with WebGL 2 in the current context: one shader (the
// texel times the colour, the mask mode's alpha test at one half as the
// desktop's GL does it), the desktop's blend functions, a scissor for a
// clip; into canvases and from them as the desktop's (gl_draw_executor.h). Each list goes up as two buffers (positions
// with texture coordinates, and the colours of its runs spread over the vertices) and is drawn a command at a time
// through one index buffer of quads.
class WebGlDrawExecutor : public DrawListExecutor {
public:
    WebGlDrawExecutor();
    ~WebGlDrawExecutor() override;
    WebGlDrawExecutor(const WebGlDrawExecutor&) = delete;
    WebGlDrawExecutor& operator=(const WebGlDrawExecutor&) = delete;

    // The canvas's size in pixels, which the quads are given in.
    void SetFrame(int width, int height);
    void Execute(const DrawList& list) override;

private:
    void ApplyState(const DrawCommand& command);
    // Draws into the canvas, or the window (null), from now on.
    void DrawInto(const DrawTexture* target);

    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned positions_ = 0, colours_ = 0, indices_ = 0;
    int viewportLocation_ = -1, alphaRefLocation_ = -1, downLocation_ = -1;
    bool premultiplied_ = false; // the blend function is for a canvas's texels
    int width_ = 0, height_ = 0;
    DrawState state_;
    bool known_ = false; // whether state_ is what GL has
    std::unique_ptr<std::uint32_t[]> vertexColours_;
};

} // namespace lawyer2d
