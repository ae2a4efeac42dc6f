#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gl_textures.h"

namespace lawyer2d {

// Textured quads gathered in one client-side vertex array and drawn with
// glDrawArrays when the texture changes, when the array is full, and whenever
// the owner flushes (before any other GL state changes). Untextured shapes use
// the white texel (and, for soft edges, the ramp) of an atlas page. Adding is
// inline: it is the drawing's hot path.
//
// Two things keep the rasteriser on its fast path. Axis-aligned quads are
// trimmed to the window (their texture coordinates with them, so the same
// pixels are drawn) and dropped when they lie wholly outside it. And the
// colour is kept per run of quads rather than per vertex: a long run of one
// colour is drawn with the GL colour state, and only stretches of short runs
// get a per-vertex colour array.
class QuadBatch {
public:
    struct Vertex {
        float x, y, u, v;
    };

    // A colour from components clamped to 0..255: bytes R, G, B, A in memory order.
    static std::uint32_t PackColour(int r, int g, int b, int a);

    // Makes the array; nothing may be added before (there is no GL context).
    void Allocate();
    // The context's state was set up afresh: nothing is known of its colour.
    void ForgetGlState() { glColourKnown_ = false; }

    // The window's size in the units quads are given in: what lies outside
    // (0, 0)-(width, height) is not drawn.
    void SetBounds(float width, float height) {
        width_ = width;
        height_ = height;
    }

    // Draws what is queued; dropped when there is no texture to draw it with.
    // Never inlined: adding calls it rarely, and inlined it would make the
    // adding code save registers for it every time.
    [[gnu::noinline]] void Flush();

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

    // Room for this many quads (four vertices each) of one colour at the end
    // of the batch. They are drawn as given, neither trimmed nor dropped.
    Vertex* AddQuads(int quads, std::uint32_t colour) {
        const std::size_t count = static_cast<std::size_t>(quads) * 4;
        if (used_ + count > kMaxVertices) Flush();
        if (colour != runColour_) {
            runs_.push_back({used_, colour});
            runColour_ = colour;
        }
        Vertex* v = vertices_.get() + used_;
        used_ += count;
        return v;
    }

    // Whether quads are being gathered on this texture.
    bool Uses(const GlTexture* texture) const { return texture == texture_; }

    // AddQuad's common case on its own: the quad lies wholly inside the
    // window, has the colour of the last one and there is room. False, and
    // nothing added, otherwise. Inline and without calls: a picture drawn
    // this way costs a few stores.
    bool AddPlainQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      std::uint32_t colour) {
        return x0 >= 0.0f && y0 >= 0.0f && x1 <= width_ && y1 <= height_ &&
               AppendToRun(x0, y0, x1, y1, u0, v0, u1, v1, colour);
    }

    // An axis-aligned quad from (x0, y0) to (x1, y1) showing the texture
    // from (u0, v0) to (u1, v1), trimmed to the window.
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, std::uint32_t colour) {
        if (!AddPlainQuad(x0, y0, x1, y1, u0, v0, u1, v1, colour))
            AddQuadOutOfLine(x0, y0, x1, y1, u0, v0, u1, v1, colour);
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
    static constexpr std::size_t kMaxVertices = 16384 * 4;

    // Where a colour starts in the array; it lasts until the next run.
    struct Run {
        std::size_t first;
        std::uint32_t colour;
    };

    // Adds the quad as it is when it has the colour of the last run and there
    // is room; false, and nothing added, otherwise.
    bool AppendToRun(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     std::uint32_t colour) {
        if (colour != runColour_ || used_ + 4 > kMaxVertices) return false;
        Vertex* q = vertices_.get() + used_;
        used_ += 4;
        q[0] = {x0, y0, u0, v0};
        q[1] = {x1, y0, u1, v0};
        q[2] = {x1, y1, u1, v1};
        q[3] = {x0, y1, u0, v1};
        return true;
    }
    // AddQuad for a quad that AddPlainQuad did not take: trimmed to the
    // window, or dropped, or the first of a new run, or after a flush.
    void AddQuadOutOfLine(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          std::uint32_t colour);
    // Adds the quad as it is, starting a run or flushing first. Kept apart,
    // and reached by a tail call, so that trimming needs no registers saved.
    [[gnu::noinline]] void AddQuadToNewRun(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                           float v1, std::uint32_t colour);
    void DrawRuns();

    // Left uninitialised: what the batch never reaches is never touched, so
    // a window costs no page faults for the batch's full size at start-up.
    std::unique_ptr<Vertex[]> vertices_;
    std::unique_ptr<std::uint32_t[]> colours_; // per vertex, filled only for stretches of short runs
    std::vector<Run> runs_;
    std::size_t used_ = 0;
    // The colour of the last run; none (a value no colour has) when there is no run.
    static constexpr std::uint64_t kNoRun = ~std::uint64_t{0};
    std::uint64_t runColour_ = kNoRun;
    float width_ = 0.0f, height_ = 0.0f;
    std::uint32_t glColour_ = 0; // the GL current colour, when glColourKnown_
    bool glColourKnown_ = false;
    GlTexture* texture_ = nullptr; // non-owning; cleared by Forget
};

} // namespace lawyer2d
