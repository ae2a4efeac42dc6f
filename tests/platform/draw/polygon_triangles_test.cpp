/*
 * Checks TriangulatePolygon against areas worked out separately from the corner coordinates.
 * Polygons are flat lists of x, y values, and a triangle is three corner indices into such a list,
 * which TrianglesArea turns back into coordinates and sums. Simple polygons have to give an exact
 * count and the same total area, while broken input is held to an upper count and to indices that
 * exist.
 */
#include "platform/draw/polygon_triangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace lawyer2d;

namespace {

// Shoelace sum: j trails i by one corner and starts at the last, so the closing edge is included.
// For 0,0 10,0 0,10 only the edge between the last two corners adds anything, 10 * 10 = 100,
// halved to 50. The sign is dropped, so either winding gives the same area.
double Area(const std::vector<float>& xy) {
    double twice = 0.0;
    const std::size_t n = xy.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) twice += xy[2 * j] * xy[2 * i + 1] - xy[2 * i] * xy[2 * j + 1];
    return std::fabs(twice) / 2.0;
}

// Each triangle counts as positive, so overlapping ones raise the sum and gaps lower it, and
// opposite windings cannot cancel out.
double TrianglesArea(const std::vector<float>& xy, const std::vector<PolygonTriangle>& triangles) {
    double sum = 0.0;
    for (const PolygonTriangle& t : triangles)
        sum += Area({xy[2 * t[0]], xy[2 * t[0] + 1], xy[2 * t[1]], xy[2 * t[1] + 1], xy[2 * t[2]], xy[2 * t[2] + 1]});
    return sum;
}

// A star of `tips` points, its corners alternately on two circles.
std::vector<float> Star(int tips, double outer, double inner) {
    std::vector<float> xy;
    for (int i = 0; i < 2 * tips; ++i) {
        // Even corners fall on the outer circle, starting at angle 0. Equal radii give a regular
        // polygon, so Star(512, 100, 100) has 1024 corners on one circle.
        const double a = std::numbers::pi * i / tips, r = i % 2 ? inner : outer;
        xy.push_back(static_cast<float>(r * std::cos(a)));
        xy.push_back(static_cast<float>(r * std::sin(a)));
    }
    return xy;
}

TEST(PolygonTriangles, SimplePolygonsBecomeNMinusTwoTrianglesOfTheSameArea) {
    struct Case {
        const char* name;
        std::vector<float> xy;
    };
    const Case cases[] = {
        {"triangle", {0, 0, 10, 0, 0, 10}},
        {"square, clockwise on the screen", {0, 0, 10, 0, 10, 10, 0, 10}},
        {"square, the other way", {0, 0, 0, 10, 10, 10, 10, 0}},
        {"L", {0, 0, 4, 0, 4, 6, 10, 6, 10, 10, 0, 10}},
        {"U", {0, 0, 3, 0, 3, 7, 7, 7, 7, 0, 10, 0, 10, 10, 0, 10}},
        {"comb", {0, 0, 1, 9, 2, 0, 3, 9, 4, 0, 5, 9, 6, 0, 6, 10, 0, 10}},
        {"spiral-ish hook", {0, 0, 10, 0, 10, 10, 2, 10, 2, 4, 6, 4, 6, 6, 4, 6, 4, 8, 8, 8, 8, 2, 0, 2}},
        {"star of 5", Star(5, 50, 20)},
        {"star of 40", Star(40, 300, 250)},
        {"circle of 1024", Star(512, 100, 100)},
    };
    for (const Case& c : cases) {
        const std::vector<PolygonTriangle> triangles = TriangulatePolygon(c.xy);
        EXPECT_EQ(triangles.size(), c.xy.size() / 2 - 2) << c.name;
        EXPECT_NEAR(TrianglesArea(c.xy, triangles), Area(c.xy), Area(c.xy) * 1e-6) << c.name;
    }
}

// Input that is not a simple polygon still ends, with triangles only of its
// own corners and never more than n - 2 of them.
TEST(PolygonTriangles, BrokenInputIsCutAsFarAsItGoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> xy;
    };
    const Case cases[] = {
        {"too few", {0, 0, 1, 1}},
        {"empty", {}},
        {"odd count", {0, 0, 10, 0, 0, 10, 5}},
        {"bow tie", {0, 0, 10, 10, 10, 0, 0, 10}},
        {"all on a line", {0, 0, 1, 1, 2, 2, 3, 3}},
        {"all one point", {5, 5, 5, 5, 5, 5, 5, 5}},
        {"a corner twice", {0, 0, 10, 0, 10, 0, 10, 10, 0, 10}},
        {"corners on an edge", {0, 0, 5, 0, 10, 0, 10, 10, 0, 10}},
        {"pentagram drawn crossing", {0, -50, 29, 40, -48, -15, 48, -15, -29, 40}},
        {"NaN corner", {0, 0, nan, 0, 0, 10}},
        {"infinite corner", {0, 0, std::numeric_limits<float>::infinity(), 0, 0, 10}},
    };
    for (const Case& c : cases) {
        // Halving rounds down: the odd list of 7 values counts as 3 corners.
        const std::size_t n = c.xy.size() / 2;
        const std::vector<PolygonTriangle> triangles = TriangulatePolygon(c.xy);
        // Without the test for n < 3 the unsigned n - 2 would wrap to a huge bound for the empty
        // list.
        EXPECT_LE(triangles.size(), n < 3 ? 0 : n - 2) << c.name;
        for (const PolygonTriangle& t : triangles)
            for (std::size_t corner : t) EXPECT_LT(corner, n) << c.name;
    }
    // A square with a corner in the middle of an edge still covers the square.
    const std::vector<float> square{0, 0, 5, 0, 10, 0, 10, 10, 0, 10};
    EXPECT_DOUBLE_EQ(TrianglesArea(square, TriangulatePolygon(square)), 100.0);
}

} // namespace
