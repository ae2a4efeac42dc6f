#pragma once

// The drawing core as data: what a frame draws becomes a list of textured,
// coloured quads and the commands that say with what state to draw them. It
// knows nothing of OpenGL (this header includes no GL); an executor of the
// backend's (OpenGL, or WebGL 2 in a browser) turns a list into draw calls.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lawyer2d {

// A texture as the list knows it: the executor's name for it and what the
// list needs to draw untextured shapes with it. An atlas page has a reserved
// corner with a white texel and a soft-edge ramp (opaque white to clear).
struct DrawTexture {
    DrawTexture(unsigned int name, int w, int h, bool isFiltered, bool isAtlas);

    const unsigned int id; // the executor's name for the texture (a GL texture name)
    const int width;
    const int height;
    const bool filtered; // bilinear (else nearest)
    const bool atlas; // has the reserved corner and takes more pictures

    // Texture coordinates of the reserved corner (atlas pages only): the
    // centre of the white block, and the two ends of the edge ramp.
    float whiteU = 0.0f, whiteV = 0.0f;
    float rampOpaqueU = 0.0f, rampClearU = 0.0f;

    // A canvas (a picture drawn into) has the executor's name for what
    // draws into it, 0 for any other texture. Drawing into it runs from its
    // top-left row down, like any picture's texels, and leaves its colours
    // multiplied by their alpha; an executor draws it as such.
    unsigned int framebuffer = 0;

    // The reserved corner occupies this many texels from the top-left.
    static constexpr int kReservedWidth = 8;
    static constexpr int kReservedHeight = 4;
};

// One corner of a quad: its position in window pixels ((0, 0) top-left, y
// down) and where it samples the texture (0..1 over the texture).
struct DrawVertex {
    float x, y, u, v;
};

// A colour, bytes R, G, B, A in memory order, that lasts from the vertex
// `first` up to the next run's first vertex (or the end of its command).
struct ColourRun {
    std::size_t first;
    std::uint32_t colour;
};

// The part of the window drawing is limited to, in window pixels.
struct DrawClip {
    int x = 0, y = 0, width = 0, height = 0;
    bool on = false; // off: the whole window
    bool operator==(const DrawClip&) const = default;
};

// The state a command draws in.
struct DrawState {
    // The blend mode by number as blend_modes.h names them: 1 mask (alpha
    // test at one half), 2 solid, 3 alpha, 4 additive, 5 multiply.
    int blendMode = 1;
    DrawClip clip;
    const DrawTexture* target = nullptr; // null: the window; else a canvas
    // The width lines were given at. Lines are already quads of that width;
    // an executor drawing them as lines of its own would need it.
    float lineWidth = 1.0f;
    bool operator==(const DrawState&) const = default;
};

// A stretch of quads drawn with one texture in one state: vertices
// [first, first + count), four a quad, corners in order around it (drawn as
// GL_QUADS, or two triangles 0-1-2 and 0-2-3), coloured by the runs
// [firstRun, firstRun + runCount). The colour modulates the texel; white
// (0xffffffff) leaves the texel as it is.
struct DrawCommand {
    const DrawTexture* texture; // never null in a list
    DrawState state;
    std::size_t first, count;
    std::size_t firstRun, runCount;
};

class DrawList;

// Draws lists: the backend's side of the seam.
class DrawListExecutor {
public:
    virtual ~DrawListExecutor() = default;
    // Draws the commands in order; the list is emptied after.
    virtual void Execute(const DrawList& list) = 0;
};

// The list being made. Quads are gathered as they come; a command ends when
// the texture or the state changes. The list goes to its executor when it is
// full and whenever its owner flushes (before presenting, reading pixels,
// clearing, or deleting a texture the list still uses). Adding is inline: it
// is the drawing's hot path.
//
// Two things keep the rasteriser on its fast path. Axis-aligned quads are
// trimmed to the window (their texture coordinates with them, so the same
// pixels are drawn) and dropped when they lie wholly outside it. And the
// colour is kept per run of quads rather than per vertex, so an executor can
// draw a long run of one colour with a colour of its state.
class DrawList {
public:
    // A colour from components clamped to 0..255: bytes R, G, B, A in memory order.
    static std::uint32_t PackColour(int r, int g, int b, int a);
    static constexpr std::uint32_t kWhite = 0xffffffffu;

    // Makes the array (left uninitialised: what the list never reaches is
    // never touched) and names who draws it. Nothing may be added before.
    void Allocate(DrawListExecutor* executor);

    // The window's size in the units quads are given in: what lies outside
    // (0, 0)-(width, height) is not drawn.
    void SetBounds(float width, float height) {
        width_ = width;
        height_ = height;
    }

    // What has been made since the last flush.
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const DrawVertex* Vertices() const { return vertices_.get(); }
    const std::vector<ColourRun>& Runs() const { return runs_; }

    // Ends the command being made and hands the list to the executor, then
    // empties it. Never inlined: adding calls it rarely, and inlined it would
    // make the adding code save registers for it every time.
    [[gnu::noinline]] void Flush();

    void UseTexture(const DrawTexture* texture) {
        if (texture == texture_) return;
        EndCommand();
        texture_ = texture;
    }

    // Makes the texture one with a white texel (and, for soft edges, a
    // filtered ramp): the current page when it has one, else whitePage.
    // False when neither will do.
    bool UseWhite(const DrawTexture* whitePage, bool needRamp) {
        if (texture_ && texture_->atlas && (!needRamp || texture_->filtered)) return true;
        if (!whitePage) return false;
        UseTexture(whitePage);
        return true;
    }

    // A texture is going: what the list holds on it, or drawn into it, is
    // drawn first; quads go to the window after, if they went into it.
    void Forget(const DrawTexture* texture);

    // The texture quads are being gathered on (null: none).
    const DrawTexture* Texture() const { return texture_; }

    // Whether quads are being gathered on this texture.
    bool Uses(const DrawTexture* texture) const { return texture == texture_; }

    const DrawState& State() const { return state_; }
    void SetBlendMode(int mode) {
        if (mode != state_.blendMode) ChangeState().blendMode = mode;
    }
    void SetClip(const DrawClip& clip) {
        if (!(clip == state_.clip)) ChangeState().clip = clip;
    }
    void SetLineWidth(float width) {
        // Compared as bits, so that a NaN width is one width, not a new one each time.
        if (!SameBits(width, state_.lineWidth)) ChangeState().lineWidth = width;
    }
    // Where quads go from now on: a canvas, or the window (null). The
    // bounds are the owner's to set to the target's size.
    void SetTarget(const DrawTexture* target) {
        if (target != state_.target) ChangeState().target = target;
    }
    // Back to the state a new window draws in.
    void ResetState() {
        if (!(state_ == DrawState{})) ChangeState() = DrawState{};
    }

    // Room for this many quads (four vertices each) of one colour at the end
    // of the list. They are drawn as given, neither trimmed nor dropped.
    DrawVertex* AddQuads(int quads, std::uint32_t colour) {
        const std::size_t count = static_cast<std::size_t>(quads) * 4;
        if (used_ + count > kMaxVertices) Flush();
        if (colour != runColour_) {
            runs_.push_back({used_, colour});
            runColour_ = colour;
        }
        DrawVertex* v = vertices_.get() + used_;
        used_ += count;
        return v;
    }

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

    // A quad of any shape (turned, scaled or mirrored), corners in order
    // around it. Not trimmed: dropped when its bounds lie wholly outside the
    // window (or a value of it is NaN), else drawn as given. Its common case,
    // wholly inside the window in the colour of the last quad, is added inline.
    void AddFreeQuad(const DrawVertex (&corners)[4], std::uint32_t colour) {
        if (!(Inside(corners) && AppendToRun(corners, colour))) AddFreeQuadOutOfLine(corners, colour);
    }

    // A solid quad from (x0, y0) to (x1, y1); needs UseWhite(.., false).
    void AddSolidQuad(float x0, float y0, float x1, float y1, std::uint32_t colour) {
        const float u = texture_->whiteU, v = texture_->whiteV;
        AddQuad(x0, y0, x1, y1, u, v, u, v, colour);
    }

    // A line segment of the given width (at least 1) centred on the line
    // through the pixel centres of its end points, from half a pixel before
    // the first to half a pixel before (or, withLastPixel, after) the
    // second; with smooth, its long sides fade out over one pixel. Needs
    // UseWhite(.., smooth).
    void AddLine(float x1, float y1, float x2, float y2, bool withLastPixel, float width, bool smooth,
                 std::uint32_t colour);
    // The quads AddLine adds, into `quads` (four corners each, sampling
    // `texture`'s white texel and ramp); how many (none, one, or with smooth
    // two or three).
    static int LineQuads(float x1, float y1, float x2, float y2, bool withLastPixel, float width, bool smooth,
                         const DrawTexture& texture, DrawVertex (&quads)[12]);

    // The most vertices a list holds; a full list is flushed.
    static constexpr std::size_t kMaxVertices = 16384 * 4;

private:
    static bool SameBits(float a, float b);

    // Ends the command being made (if it has quads) and gives the state to change.
    DrawState& ChangeState() {
        EndCommand();
        return state_;
    }
    // Adds the quads since the last command as a command of their own; the
    // next quad starts a new run.
    void EndCommand();

    // Adds the quad as it is when it has the colour of the last run and there
    // is room; false, and nothing added, otherwise.
    bool AppendToRun(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     std::uint32_t colour) {
        if (colour != runColour_ || used_ + 4 > kMaxVertices) return false;
        DrawVertex* q = vertices_.get() + used_;
        used_ += 4;
        q[0] = {x0, y0, u0, v0};
        q[1] = {x1, y0, u1, v0};
        q[2] = {x1, y1, u1, v1};
        q[3] = {x0, y1, u0, v1};
        return true;
    }
    // Whether every corner lies inside the window and no value is NaN (NaN
    // fails every comparison). Corner by corner into an array, without a
    // branch, so that the compiler can test the four corners at once.
    bool Inside(const DrawVertex (&corners)[4]) const {
        int inside[4];
        for (int i = 0; i < 4; ++i) {
            const DrawVertex& c = corners[i];
            inside[i] = int{c.x >= 0.0f} & int{c.x <= width_} & int{c.y >= 0.0f} & int{c.y <= height_} &
                        int{!std::isnan(c.u)} & int{!std::isnan(c.v)};
        }
        return (inside[0] & inside[1] & inside[2] & inside[3]) != 0;
    }
    // AppendToRun for a quad of any shape.
    bool AppendToRun(const DrawVertex (&corners)[4], std::uint32_t colour) {
        if (colour != runColour_ || used_ + 4 > kMaxVertices) return false;
        DrawVertex* q = vertices_.get() + used_;
        used_ += 4;
        for (int i = 0; i < 4; ++i) q[i] = corners[i];
        return true;
    }
    // AddFreeQuad for a quad not wholly inside, or the first of a new run, or after a flush.
    void AddFreeQuadOutOfLine(const DrawVertex (&corners)[4], std::uint32_t colour);
    // AddQuad for a quad that AddPlainQuad did not take: trimmed to the
    // window, or dropped, or the first of a new run, or after a flush.
    void AddQuadOutOfLine(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          std::uint32_t colour);
    // Adds the quad as it is, starting a run or flushing first. Kept apart,
    // and reached by a tail call, so that trimming needs no registers saved.
    [[gnu::noinline]] void AddQuadToNewRun(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                           float v1, std::uint32_t colour);

    std::unique_ptr<DrawVertex[]> vertices_;
    std::vector<ColourRun> runs_;
    std::vector<DrawCommand> commands_;
    std::size_t used_ = 0;
    std::size_t commandFirst_ = 0, commandFirstRun_ = 0; // where the command being made starts
    // The colour of the last run; none (a value no colour has) when the
    // command being made has no run yet.
    static constexpr std::uint64_t kNoRun = ~std::uint64_t{0};
    std::uint64_t runColour_ = kNoRun;
    float width_ = 0.0f, height_ = 0.0f;
    DrawState state_;
    const DrawTexture* texture_ = nullptr; // non-owning; cleared by Forget
    DrawListExecutor* executor_ = nullptr; // non-owning
};

} // namespace lawyer2d
