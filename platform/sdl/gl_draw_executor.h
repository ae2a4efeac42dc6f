#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/draw/draw_list.h"

namespace lawyer2d {

// Draws a draw list with the fixed-function pipeline: one client-side vertex
// array, each command's quads as GL_QUADS. A run of one colour at least
// kMinUniformRunQuads long is drawn with the GL current colour; stretches of
// shorter runs get a per-vertex colour array; a long white run (untinted,
// unfaded) is drawn with GL_REPLACE, without modulation. GL state (texture, blend
// mode, scissor, colour) is set only where it changes. In debug builds an
// error GL reports while drawing ends the program with its code.
class GlDrawExecutor : public DrawListExecutor {
public:
    GlDrawExecutor();

    // Where GL draws the frame: in the list's units width x height, through
    // the GL viewport (x, y up from the bottom, width, height) given, into
    // the framebuffer named (0: the window's own); the clip is placed with it.
    struct Viewport {
        int x, y, width, height;
        unsigned framebuffer = 0;
    };
    void SetFrame(int width, int height, Viewport viewport);
    // The context's state was set up afresh: nothing is known of it.
    void ForgetGlState() { known_ = false; }

    void Execute(const DrawList& list) override;

private:
    void ApplyState(const DrawCommand& command);
    // Draws into the canvas, or the window (null), from now on.
    void DrawInto(const DrawTexture* target);
    void DrawRuns(const DrawList& list, const DrawCommand& command);
    void SetColour(std::uint32_t colour);
    // GL_MODULATE (on) or GL_REPLACE (off) as the texture environment.
    void Modulate(bool on);

    std::unique_ptr<std::uint32_t[]> colours_; // per vertex, filled only for stretches of short runs
    int width_ = 0, height_ = 0;
    Viewport viewport_{0, 0, 0, 0};
    // What GL has now, when known_.
    bool known_ = false;
    bool colourKnown_ = false;
    std::uint32_t colour_ = 0;
    bool replacing_ = false; // GL_REPLACE rather than GL_MODULATE
    bool premultiplied_ = false; // the blend function is for a canvas's texels
    DrawState state_;
};

} // namespace lawyer2d
