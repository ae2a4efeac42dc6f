#pragma once

// A path of points stroked with a line of some width centred on it, as
// quads: the outlines of polygons and the lines through many points.

#include <array>
#include <span>
#include <vector>

namespace lawyer2d {

// A quad's corner; `clear` where a smoothed stroke has faded out.
struct StrokePoint {
    double x, y;
    bool clear = false;
};
// Four corners in order around a convex quad; a triangle repeats a corner.
using StrokeQuad = std::array<StrokePoint, 4>;

// A corner's miter is drawn while its tip lies within this many half
// widths of the corner (an inner angle of about 29 degrees or more);
// a sharper corner is bevelled.
constexpr double kMiterLimit = 4.0;

// The quads covering every point within width / 2 of a segment of the path
// through the x, y pairs of `xy` (across the segment, not beyond its ends),
// with each corner joined by its miter or bevel; closed, the last point
// joins the first. An open path's ends are cut square at its end points.
// Smoothed, as a smoothed line segment: solid to half a pixel inside each
// side, then fading to clear half a pixel outside it. Repeated points
// count once; a path with a coordinate that is not finite, or fewer than
// two distinct points, gives none. Where the path does not cross itself
// the quads overlap only at a corner whose inner side reaches past the
// middle of a segment beside it.
std::vector<StrokeQuad> StrokePath(std::span<const float> xy, bool closed, double width, bool smooth);

} // namespace lawyer2d
