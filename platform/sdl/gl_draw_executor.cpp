#include "gl_draw_executor.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blend_mode.h"
#include "platform/gl/gl_framebuffers.h"

namespace lawyer2d {

namespace {

// A run of one colour at least this long is drawn with the GL colour state;
// below it, a draw call of its own costs more than the colour array saves.
constexpr std::size_t kMinUniformRunQuads = 32;

// The colour with R, G and B multiplied by A, as a canvas's texels are.
std::uint32_t Premultiplied(std::uint32_t colour) {
    std::uint8_t c[4];
    std::memcpy(c, &colour, 4);
    for (int i = 0; i < 3; ++i) c[i] = static_cast<std::uint8_t>((c[i] * c[3] + 127) / 255);
    std::memcpy(&colour, c, 4);
    return colour;
}

// GL's units over the viewport: frame pixels, y down from the top (the
// window), or y up from GL's row 0 (a canvas, whose top row that is).
void SetProjection(int width, int height, bool yUp) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, yUp ? 0.0 : height, yUp ? height : 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

// Errors GL reports are programming faults: in a debug build they end the
// program where they happened.
void CheckGlErrors([[maybe_unused]] const char* doing) {
#ifndef NDEBUG
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::fprintf(stderr, "OpenGL reported error 0x%04x while %s\n", error, doing);
        std::abort();
    }
#endif
}

} // namespace

GlDrawExecutor::GlDrawExecutor() : colours_(std::make_unique_for_overwrite<std::uint32_t[]>(DrawList::kMaxVertices)) {}

void GlDrawExecutor::SetFrame(int width, int height, Viewport viewport) {
    width_ = width;
    height_ = height;
    viewport_ = viewport;
}

void GlDrawExecutor::Execute(const DrawList& list) {
#ifndef NDEBUG
    // What others left is not this executor's to report.
    while (glGetError() != GL_NO_ERROR) {
    }
#endif
    if (!known_) {
        colourKnown_ = false;
        state_ = DrawState{};
        premultiplied_ = false;
        ApplyBlendMode(state_.blendMode);
        glDisable(GL_SCISSOR_TEST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        replacing_ = false;
        known_ = true;
    }
    const DrawVertex* v = list.Vertices();
    glVertexPointer(2, GL_FLOAT, sizeof(DrawVertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(DrawVertex), &v->u);
    // Pictures uploaded since the last list bound textures of their own.
    unsigned int bound = 0;
    for (const DrawCommand& command : list.Commands()) {
        if (command.texture->id != bound || &command == &list.Commands().front()) {
            bound = command.texture->id;
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        ApplyState(command);
        DrawRuns(list, command);
    }
    // What is drawn outside the list (clearing, presenting) goes into the
    // window and is never clipped.
    if (state_.target) DrawInto(nullptr);
    if (state_.clip.on) {
        glDisable(GL_SCISSOR_TEST);
        state_.clip = DrawClip{};
    }
    CheckGlErrors("drawing a list");
}

void GlDrawExecutor::DrawInto(const DrawTexture* target) {
    if (target) {
        BindFramebuffer(target->framebuffer);
        glViewport(0, 0, target->width, target->height);
        SetProjection(target->width, target->height, true);
    } else {
        BindFramebuffer(viewport_.framebuffer);
        glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        SetProjection(width_, height_, false);
    }
    // The blend function and the clip depend on the target: set anew.
    state_.blendMode = -1;
    if (state_.clip.on) {
        glDisable(GL_SCISSOR_TEST);
        state_.clip = DrawClip{};
    }
    state_.target = target;
}

void GlDrawExecutor::ApplyState(const DrawCommand& command) {
    const DrawState& state = command.state;
    if (state.target != state_.target) DrawInto(state.target);
    const bool premultiplied = command.texture->framebuffer != 0;
    if (state.blendMode != state_.blendMode || premultiplied != premultiplied_) {
        ApplyBlendMode(state.blendMode, premultiplied, state.target != nullptr);
        state_.blendMode = state.blendMode;
        premultiplied_ = premultiplied;
    }
    if (!(state.clip == state_.clip)) {
        const DrawClip& c = state.clip;
        if (c.on && state.target) {
            // Canvas pixels, and its top row is GL's row 0.
            glScissor(c.x, c.y, std::max(c.width, 0), std::max(c.height, 0));
            if (!state_.clip.on) glEnable(GL_SCISSOR_TEST);
        } else if (c.on) {
            // Frame pixels, y down, to the viewport's pixels, y up.
            const double sx = width_ > 0 ? static_cast<double>(viewport_.width) / width_ : 1.0;
            const double sy = height_ > 0 ? static_cast<double>(viewport_.height) / height_ : 1.0;
            const auto at = [](double v) { return static_cast<GLint>(std::lround(v)); };
            const int x0 = at(viewport_.x + c.x * sx), x1 = at(viewport_.x + (c.x + std::max(c.width, 0)) * sx);
            const int y0 = at(viewport_.y + (height_ - c.y - std::max(c.height, 0)) * sy);
            const int y1 = at(viewport_.y + (height_ - c.y) * sy);
            glScissor(x0, y0, x1 - x0, y1 - y0);
            if (!state_.clip.on) glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        state_.clip = c;
    }
    state_.lineWidth = state.lineWidth; // lines are quads already
}

void GlDrawExecutor::Modulate(bool on) {
    if (on != replacing_) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, on ? GL_MODULATE : GL_REPLACE);
    replacing_ = !on;
}

void GlDrawExecutor::SetColour(std::uint32_t colour) {
    // Setting the colour makes the driver check its state again at the
    // next draw, so it is set only when it changes.
    if (colourKnown_ && colour_ == colour) return;
    std::uint8_t rgba[4];
    std::memcpy(rgba, &colour, 4);
    glColor4ubv(rgba);
    colour_ = colour;
    colourKnown_ = true;
}

void GlDrawExecutor::DrawRuns(const DrawList& list, const DrawCommand& command) {
    // A canvas's texels are multiplied by their alpha; so is the colour drawing them.
    const bool premultiply = command.texture->framebuffer != 0;
    auto colourOf = [&](std::uint32_t colour) { return premultiply ? Premultiplied(colour) : colour; };
    const ColourRun* runs = list.Runs().data() + command.firstRun;
    const std::size_t count = command.runCount, commandEnd = command.first + command.count;
    auto end = [&](std::size_t run) { return run + 1 < count ? runs[run + 1].first : commandEnd; };
    auto isLong = [&](std::size_t run) { return end(run) - runs[run].first >= kMinUniformRunQuads * 4; };
    for (std::size_t run = 0; run < count;) {
        const std::size_t first = runs[run].first;
        if (isLong(run)) {
            // Untinted and unfaded: the texel as it is, which the rasteriser
            // does faster than multiplying it by white.
            const std::uint32_t colour = runs[run].colour;
            Modulate(colour != DrawList::kWhite);
            if (colour != DrawList::kWhite) SetColour(colourOf(colour));
            glDrawArrays(GL_QUADS, static_cast<GLint>(first), static_cast<GLsizei>(end(run) - first));
            ++run;
            continue;
        }
        // Short runs up to the next long one: one draw with a colour per vertex.
        for (; run < count && !isLong(run); ++run)
            std::fill(colours_.get() + runs[run].first, colours_.get() + end(run), colourOf(runs[run].colour));
        const std::size_t last = run < count ? runs[run].first : commandEnd;
        Modulate(true);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.get());
        glDrawArrays(GL_QUADS, static_cast<GLint>(first), static_cast<GLsizei>(last - first));
        glDisableClientState(GL_COLOR_ARRAY);
        colourKnown_ = false; // a draw with a colour array leaves the current colour undefined
    }
}

} // namespace lawyer2d
