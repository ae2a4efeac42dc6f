#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gl_textures.h"

namespace lawyer2d {

// Textured, coloured quads gathered in one client-side vertex array and drawn
// with a single glDrawArrays when the texture changes, when the array is full,
// and whenever the owner flushes (before any other GL state changes).
// Untextured shapes use the white texel (and, for soft edges, the ramp) of an
// atlas page. Adding is inline: it is the drawing's hot path.
class QuadBatch {
public:
    struct Vertex {
        float x, y, u, v;
        std::uint32_t rgba; // bytes R, G, B, A in memory order
    };

    // A vertex colour from components clamped to 0..255.
    static std::uint32_t PackColour(int r, int g, int b, int a);

    // Makes the array; nothing may be added before (there is no GL context).
    void Allocate();

    // Draws what is queued; dropped when there is no texture to draw it with.
    void Flush();

    void UseTexture(GlTexture* texture) {
        if (texture == texture_) return;
        Flush();
        texture_ = texture;
    }

    // Makes the texture one with a white texel (and, for soft edges, a
    // filtered ramp): the current page when it has one, else whitePage.
    // False when neither will do.
    bool UseWhite(GlTexture* whitePage, bool needRamp) {
        if (texture_ && texture_->atlas && (!needRamp || texture_->filtered)) return true;
        if (!whitePage) return false;
        UseTexture(whitePage);
        return true;
    }

    // A texture is going: what is queued on it is drawn first.
    void Forget(const GlTexture* texture) {
        if (texture_ != texture) return;
        Flush();
        texture_ = nullptr;
    }

    // Room for this many quads (four vertices each) at the end of the batch.
    Vertex* AddQuads(int quads) {
        const std::size_t count = static_cast<std::size_t>(quads) * 4;
        if (used_ + count > vertices_.size()) Flush();
        Vertex* v = vertices_.data() + used_;
        used_ += count;
        return v;
    }

    // An axis-aligned quad from (x0, y0) to (x1, y1) showing the texture
    // from (u0, v0) to (u1, v1).
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 std::uint32_t colour) {
        Vertex* q = AddQuads(1);
        q[0] = {x0, y0, u0, v0, colour};
        q[1] = {x1, y0, u1, v0, colour};
        q[2] = {x1, y1, u1, v1, colour};
        q[3] = {x0, y1, u0, v1, colour};
    }

    // A solid quad from (x0, y0) to (x1, y1); needs UseWhite(.., false).
    void AddSolidQuad(float x0, float y0, float x1, float y1, std::uint32_t colour) {
        const float u = texture_->whiteU, v = texture_->whiteV;
        AddQuad(x0, y0, x1, y1, u, v, u, v, colour);
    }

    // A line segment of the given width (at least 1) as the backend's header
    // describes it; with smooth, its long sides fade out over one pixel.
    // Needs UseWhite(.., smooth).
    void AddLine(float x1, float y1, float x2, float y2, bool withLastPixel, float width, bool smooth,
                 std::uint32_t colour);

private:
    std::vector<Vertex> vertices_;
    std::size_t used_ = 0;
    GlTexture* texture_ = nullptr; // non-owning; cleared by Forget
};

} // namespace lawyer2d
