#include "quad_batch.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lawyer2d {

namespace {

constexpr std::size_t kMaxBatchQuads = 16384;
// Line quads sit on the pixel centres of their end points, nudged by a
// fraction of a pixel so that their edges never pass exactly through a pixel
// centre (where the rasteriser's tie rule would decide).
constexpr float kLineOffset = 0.5f - 1.0f / 64.0f;

} // namespace

std::uint32_t QuadBatch::PackColour(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(std::clamp(r, 0, 255)),
                                   static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
                                   static_cast<std::uint8_t>(std::clamp(b, 0, 255)),
                                   static_cast<std::uint8_t>(std::clamp(a, 0, 255))};
    std::uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

void QuadBatch::Allocate() { vertices_.resize(kMaxBatchQuads * 4); }

void QuadBatch::Flush() {
    if (used_ == 0) return;
    if (texture_) {
        glBindTexture(GL_TEXTURE_2D, texture_->id);
        const Vertex* v = vertices_.data();
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->rgba);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(used_));
    }
    used_ = 0;
}

void QuadBatch::AddLine(float x1, float y1, float x2, float y2, bool withLastPixel, float lineWidth, bool smooth,
                        std::uint32_t colour) {
    const double ax = static_cast<double>(x1) + kLineOffset, ay = static_cast<double>(y1) + kLineOffset;
    const double bx = static_cast<double>(x2) + kLineOffset, by = static_cast<double>(y2) + kLineOffset;
    double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length)) return;
    if (length == 0.0) {
        if (!withLastPixel) return; // a segment from a point to itself without its end is empty
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= length;
        dy /= length;
    }
    // Along the line: half a pixel before the start, half a pixel before or after the end.
    const double endReach = withLastPixel ? 0.5 : -0.5;
    const double sx = ax - dx * 0.5, sy = ay - dy * 0.5;
    const double ex = bx + dx * endReach, ey = by + dy * endReach;
    // Across it: the normal, scaled to half the width.
    const double width = std::isnan(lineWidth) ? 1.0 : std::max(static_cast<double>(lineWidth), 1.0);
    const double nx = -dy, ny = dx;
    const float u = texture_->whiteU, v = texture_->whiteV;
    auto corner = [&](double px, double py, double across, float cu) {
        return Vertex{static_cast<float>(px + nx * across), static_cast<float>(py + ny * across), cu, v, colour};
    };
    if (!smooth) {
        const double half = width / 2.0;
        Vertex* q = AddQuads(1);
        q[0] = corner(sx, sy, half, u);
        q[1] = corner(ex, ey, half, u);
        q[2] = corner(ex, ey, -half, u);
        q[3] = corner(sx, sy, -half, u);
        return;
    }
    // Smoothed: a solid core and, on each long side, a one-pixel fade from
    // opaque to clear centred on the edge.
    const double core = std::max(width / 2.0 - 0.5, 0.0), outer = width / 2.0 + 0.5;
    const float opaque = texture_->rampOpaqueU, clear = texture_->rampClearU;
    Vertex* q = AddQuads(core > 0.0 ? 3 : 2);
    for (const double side : {1.0, -1.0}) {
        q[0] = corner(sx, sy, side * core, opaque);
        q[1] = corner(ex, ey, side * core, opaque);
        q[2] = corner(ex, ey, side * outer, clear);
        q[3] = corner(sx, sy, side * outer, clear);
        q += 4;
    }
    if (core > 0.0) {
        q[0] = corner(sx, sy, core, u);
        q[1] = corner(ex, ey, core, u);
        q[2] = corner(ex, ey, -core, u);
        q[3] = corner(sx, sy, -core, u);
    }
}

} // namespace lawyer2d
