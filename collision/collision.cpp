#include "collision/collision.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "collision/placed_box.h"
#include "platform/core/opacity_mask.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"

namespace lawyer2d {

namespace {

// The picture drawn for the placement's frame: a sheet's cell, or the picture
// itself; any other frame is the same failure as drawing it.
const TImage& Drawn(const TImage& picture, int frame) {
    if (frame >= 0 && frame < FrameCount(picture))
        return picture.frames.empty() ? picture : *picture.frames[static_cast<std::size_t>(frame)];
    throw RuntimeError(kNoSuchFrame, "frame " + std::to_string(frame) + " of a picture of " +
                                         std::to_string(FrameCount(picture)) + " frames");
}

const OpacityMask& MaskOf(const TImage& picture) {
    if (!picture.opacity)
        throw RuntimeError("Picture cannot collide",
                           "the picture was loaded without kPictureCollidable (flag 4), so it keeps no record of "
                           "which pixels show");
    return *picture.opacity;
}

// One picture's inverse map along a row of screen pixels: at the centre of
// column i, (u, v) = (u0 + du * i, v0 + dv * i).
struct RowMap {
    double u0, du, v0, dv;
    int width, height;

    RowMap(const PlacedBox& box, double y) : width(box.width), height(box.height) {
        const Point start = box.Local(0.5, y);
        u0 = start.x;
        v0 = start.y;
        du = box.uFromX;
        dv = box.vFromX;
    }

    // Narrows [first, last] to the columns whose centres fall inside the picture.
    void Clip(double& first, double& last) const {
        ClipAxis(u0, du, width, first, last);
        ClipAxis(v0, dv, height, first, last);
    }

    static void ClipAxis(double start, double step, int size, double& first, double& last) {
        if (step == 0.0) {
            if (start < 0.0 || start >= size) last = first - 1.0;
            return;
        }
        double from = (0.0 - start) / step, to = (size - start) / step;
        if (from > to) std::swap(from, to);
        first = std::max(first, from);
        last = std::min(last, to);
    }
};

bool Shows(const OpacityMask& mask, const RowMap& row, int i) {
    const double u = row.u0 + row.du * i, v = row.v0 + row.dv * i;
    if (!(u >= 0.0 && v >= 0.0)) return false;
    const int x = static_cast<int>(u), y = static_cast<int>(v);
    return x < mask.width && y < mask.height && mask.Opaque(x, y);
}

} // namespace

bool PicturesOverlap(const TImage& a, const Placement& placeA, const TImage& b, const Placement& placeB) {
    const TImage &drawnA = Drawn(a, placeA.frame), &drawnB = Drawn(b, placeB.frame);
    return BoxesOverlap(PlacedBox(drawnA.width, drawnA.height, placeA), PlacedBox(drawnB.width, drawnB.height, placeB));
}

bool PicturesCollide(const TImage& a, const Placement& placeA, const TImage& b, const Placement& placeB) {
    const OpacityMask& maskA = MaskOf(Drawn(a, placeA.frame));
    const OpacityMask& maskB = MaskOf(Drawn(b, placeB.frame));
    const PlacedBox boxA(maskA.width, maskA.height, placeA), boxB(maskB.width, maskB.height, placeB);
    if (!BoxesOverlap(boxA, boxB)) return false;

    // The screen rows and columns both boxes' bounds cover.
    // Far beyond any screen, and within an int.
    constexpr double kFar = 1e9;
    double left = -kFar, right = kFar, top = -kFar, bottom = kFar;
    for (const PlacedBox* box : {&boxA, &boxB}) {
        double boxLeft = kFar, boxRight = -kFar, boxTop = kFar, boxBottom = -kFar;
        for (const Point& corner : box->Corners()) {
            boxLeft = std::min(boxLeft, corner.x);
            boxRight = std::max(boxRight, corner.x);
            boxTop = std::min(boxTop, corner.y);
            boxBottom = std::max(boxBottom, corner.y);
        }
        left = std::max(left, std::max(boxLeft, -kFar));
        right = std::min(right, std::min(boxRight, kFar));
        top = std::max(top, std::max(boxTop, -kFar));
        bottom = std::min(bottom, std::min(boxBottom, kFar));
    }
    const int firstRow = static_cast<int>(std::floor(top)), lastRow = static_cast<int>(std::ceil(bottom));
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        const RowMap mapA(boxA, y), mapB(boxB, y);
        // Column offsets from 0 whose centres lie inside both pictures; a
        // column either side is tested too, against rounding at the ends.
        double first = std::floor(left), last = std::ceil(right);
        mapA.Clip(first, last);
        mapB.Clip(first, last);
        if (first > last) continue;
        const int from = static_cast<int>(std::floor(first)) - 1, to = static_cast<int>(std::ceil(last)) + 1;
        for (int i = from; i <= to; ++i)
            if (Shows(maskA, mapA, i) && Shows(maskB, mapB, i)) return true;
    }
    return false;
}

} // namespace lawyer2d
