#pragma once

// Flat shapes on a cairo surface: the outlined, shaded pieces the figure is
// made of. Everything is in picture pixels.

#include <cairo.h>

#include <functional>
#include <vector>

#include "space.h"

namespace art {

using Polygon = std::vector<Vec2>;

struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

// `colour` moved toward `other` by `amount` (0 keeps it, 1 gives `other`).
Rgb Mix(Rgb colour, Rgb other, double amount);

// centre + a cos t + b sin t, as a closed polygon.
Polygon Ellipse(Vec2 centre, Vec2 a, Vec2 b, int steps = 40);
Polygon Circle(Vec2 centre, double radius, int steps = 40);
// The smallest convex polygon around the points, counter-clockwise on screen.
Polygon ConvexHull(std::vector<Vec2> points);
// Two circles joined by their outer tangents.
Polygon Capsule(Vec2 a, double radiusA, Vec2 b, double radiusB);

class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}

    // A solid part of one colour made of overlapping pieces: a dark outline
    // around their union, the fill, then `details` (limited to the part), then
    // light falling from the upper left over all of it.
    void Solid(const std::vector<Polygon>& pieces, Rgb colour, double outline = 1.0,
               const std::function<void()>& details = {});
    void Solid(const Polygon& piece, Rgb colour, double outline = 1.0, const std::function<void()>& details = {}) {
        Solid(std::vector<Polygon>{piece}, colour, outline, details);
    }

    void Fill(const Polygon& shape, Rgb colour, double alpha = 1.0);
    // Fills the rings with the even-odd rule: a ring inside another is a hole.
    void FillRings(const std::vector<Polygon>& rings, Rgb colour, double alpha = 1.0);
    void Line(const std::vector<Vec2>& points, Rgb colour, double width, bool closed = false);

    // Runs `draw` with painting limited to the union of the pieces.
    template <class Draw>
    void Within(const std::vector<Polygon>& pieces, Draw draw) {
        cairo_save(cr_);
        AddPath(pieces);
        cairo_clip(cr_);
        draw();
        cairo_restore(cr_);
    }

    // A soft dark patch on the ground.
    void Shadow(Vec2 centre, double radiusX, double radiusY, double alpha);

    // The dark line colour that goes around a part of this colour.
    static Rgb Ink(Rgb colour);

private:
    void AddPath(const std::vector<Polygon>& pieces);
    void SetColour(Rgb colour, double alpha = 1.0);

    cairo_t* cr_;
};

} // namespace art
