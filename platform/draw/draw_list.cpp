#include "draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace lawyer2d {

namespace {

// Line quads sit on the pixel centres of their end points, nudged by a
// fraction of a pixel so that their edges never pass exactly through a pixel
// centre (where the rasteriser's tie rule would decide).
constexpr float kLineOffset = 0.5f - 1.0f / 64.0f;

// Trims one side of a quad, p0 <= p1 showing t0 to t1, to 0..high. Each
// trimmed end gets the texture coordinate the quad had there (worked out in
// double and rounded once), so every pixel left samples where it did. Each
// end is tested on its own, with nothing tested first: most quads crossing
// the window's edge cross one edge, and a test more of which would be a
// guess more for the processor to miss.
void TrimSpan(float& p0, float& p1, float& t0, float& t1, float high) {
    const double a = p0, ta = t0, perUnit = (static_cast<double>(t1) - ta) / (static_cast<double>(p1) - a);
    if (p0 < 0.0f) {
        p0 = 0.0f;
        t0 = static_cast<float>(ta + (0.0 - a) * perUnit);
    }
    if (p1 > high) {
        p1 = high;
        t1 = static_cast<float>(ta + (static_cast<double>(high) - a) * perUnit);
    }
}

} // namespace

DrawTexture::DrawTexture(unsigned int name, int w, int h, bool isFiltered, bool isAtlas)
    : id(name), width(w), height(h), filtered(isFiltered), atlas(isAtlas) {
    if (atlas) {
        const float across = static_cast<float>(width), down = static_cast<float>(height);
        whiteU = 1.5f / across;
        whiteV = 1.5f / down;
        rampOpaqueU = 4.5f / across;
        rampClearU = 5.5f / across;
    }
}

std::uint32_t DrawList::PackColour(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(std::clamp(r, 0, 255)), static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
        static_cast<std::uint8_t>(std::clamp(b, 0, 255)), static_cast<std::uint8_t>(std::clamp(a, 0, 255))};
    std::uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

bool DrawList::SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void DrawList::Allocate(DrawListExecutor* executor) {
    // Left unset, as make_unique_for_overwrite would (not in every standard library yet).
    vertices_.reset(new DrawVertex[kMaxVertices]);
    runs_.reserve(kMaxVertices / 4);
    executor_ = executor;
}

void DrawList::EndCommand() {
    if (used_ > commandFirst_) {
        if (texture_) {
            commands_.push_back({texture_, state_, commandFirst_, used_ - commandFirst_, commandFirstRun_,
                                 runs_.size() - commandFirstRun_});
        } else {
            // Nothing to draw them with: dropped.
            used_ = commandFirst_;
            runs_.resize(commandFirstRun_);
        }
    }
    commandFirst_ = used_;
    commandFirstRun_ = runs_.size();
    runColour_ = kNoRun;
}

void DrawList::Flush() {
    EndCommand();
    if (!commands_.empty() && executor_) executor_->Execute(*this);
    commands_.clear();
    runs_.clear();
    used_ = commandFirst_ = commandFirstRun_ = 0;
}

void DrawList::Forget(const DrawTexture* texture) {
    const bool held = texture_ == texture || state_.target == texture ||
                      std::any_of(commands_.begin(), commands_.end(), [&](const DrawCommand& c) {
                          return c.texture == texture || c.state.target == texture;
                      });
    if (held) Flush();
    if (texture_ == texture) texture_ = nullptr;
    if (state_.target == texture) state_.target = nullptr; // the list has no quads now
}

void DrawList::AddQuadOutOfLine(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                                std::uint32_t colour) {
    // Copies, since the corners are trimmed in place.
    const float width = width_, height = height_;
    // Inside as given (AddPlainQuad's test), it is the first of a new run or comes after a flush.
    if (!(x0 >= 0.0f && y0 >= 0.0f && x1 <= width && y1 <= height)) {
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(u0, u1);
        }
        if (y0 > y1) {
            std::swap(y0, y1);
            std::swap(v0, v1);
        }
        // Nothing of it inside (a NaN corner fails these too): nothing to draw.
        if (!(x0 < width && x1 > 0.0f && y0 < height && y1 > 0.0f)) return;
        // An edge at infinity has no point to trim at; the rasteriser gets it as it is.
        if (std::isfinite(x1 - x0) && std::isfinite(y1 - y0)) {
            TrimSpan(x0, x1, u0, u1, width);
            TrimSpan(y0, y1, v0, v1, height);
        }
    }
    if (!AppendToRun(x0, y0, x1, y1, u0, v0, u1, v1, colour)) AddQuadToNewRun(x0, y0, x1, y1, u0, v0, u1, v1, colour);
}

void DrawList::AddFreeQuadOutOfLine(const DrawVertex (&corners)[4], std::uint32_t colour) {
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const DrawVertex& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    // std::min and std::max may pass a NaN through or not: test each corner.
    for (const DrawVertex& c : corners)
        if (std::isnan(c.x) || std::isnan(c.y) || std::isnan(c.u) || std::isnan(c.v)) return;
    if (!(left < width_ && right > 0.0f && top < height_ && bottom > 0.0f)) return;
    DrawVertex* q = AddQuads(1, colour);
    for (int i = 0; i < 4; ++i) q[i] = corners[i];
}

void DrawList::AddQuadToNewRun(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                               std::uint32_t colour) {
    DrawVertex* q = AddQuads(1, colour);
    q[0] = {x0, y0, u0, v0};
    q[1] = {x1, y0, u1, v0};
    q[2] = {x1, y1, u1, v1};
    q[3] = {x0, y1, u0, v1};
}

void DrawList::AddLine(float x1, float y1, float x2, float y2, bool withLastPixel, float lineWidth, bool smooth,
                       std::uint32_t colour) {
    DrawVertex quads[12];
    const int count = LineQuads(x1, y1, x2, y2, withLastPixel, lineWidth, smooth, *texture_, quads);
    if (count == 0) return;
    DrawVertex* q = AddQuads(count, colour);
    std::copy(quads, quads + 4 * count, q);
}

int DrawList::LineQuads(float x1, float y1, float x2, float y2, bool withLastPixel, float lineWidth, bool smooth,
                        const DrawTexture& texture, DrawVertex (&quads)[12]) {
    const double ax = static_cast<double>(x1) + kLineOffset, ay = static_cast<double>(y1) + kLineOffset;
    const double bx = static_cast<double>(x2) + kLineOffset, by = static_cast<double>(y2) + kLineOffset;
    double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length)) return 0;
    if (length == 0.0) {
        if (!withLastPixel) return 0; // a segment from a point to itself without its end is empty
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
    const float u = texture.whiteU, v = texture.whiteV;
    auto corner = [&](double px, double py, double across, float cu) {
        return DrawVertex{static_cast<float>(px + nx * across), static_cast<float>(py + ny * across), cu, v};
    };
    DrawVertex* q = quads;
    if (!smooth) {
        const double half = width / 2.0;
        q[0] = corner(sx, sy, half, u);
        q[1] = corner(ex, ey, half, u);
        q[2] = corner(ex, ey, -half, u);
        q[3] = corner(sx, sy, -half, u);
        return 1;
    }
    // Smoothed: a solid core and, on each long side, a one-pixel fade from
    // opaque to clear centred on the edge.
    const double core = std::max(width / 2.0 - 0.5, 0.0), outer = width / 2.0 + 0.5;
    const float opaque = texture.rampOpaqueU, clear = texture.rampClearU;
    for (const double side : {1.0, -1.0}) {
        q[0] = corner(sx, sy, side * core, opaque);
        q[1] = corner(ex, ey, side * core, opaque);
        q[2] = corner(ex, ey, side * outer, clear);
        q[3] = corner(sx, sy, side * outer, clear);
        q += 4;
    }
    if (core == 0.0) return 2;
    q[0] = corner(sx, sy, core, u);
    q[1] = corner(ex, ey, core, u);
    q[2] = corner(ex, ey, -core, u);
    q[3] = corner(sx, sy, -core, u);
    return 3;
}

} // namespace lawyer2d
