#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/window_fixture.h"

using namespace lawyer2d;

namespace {

using Shapes = WindowFixture;

// Every pixel whose centre lies more than a tenth of a pixel inside the
// exact oval is drawn, and every one more than a tenth outside it is not;
// an outline's inner edge is the oval its line width smaller each side.
TEST_F(Shapes, OvalsCoverThePixelsOfTheExactOval) {
    struct Case {
        float x, y, width, height, degrees, sx, sy;
        float outline; // line width, 0 for a filled oval
    };
    const Case cases[] = {
        {100, 100, 41, 25, 0, 1, 1, 0},      {300, 200, 30, 30, 30, 2, 1, 0}, {200, 300, 7.5f, 12, -60, 1, -1.5f, 0},
        {100, 100, 41, 25, 0, 1, 1, 3},      {300, 200, 30, 40, 30, 2, 1, 4}, {200, 300, 60, 50, 200, -1, 1.5f, 1},
        {150, 150, 20, 30, 10, 1, 1, 10.5f}, // as wide as the shorter radius: filled
    };
    for (const Case& c : cases) {
        ClearFrame();
        SetRotation(c.degrees);
        SetScale(c.sx, c.sy);
        SetLineWidth(c.outline);
        if (c.outline > 0) {
            DrawOvalOutline(c.x, c.y, c.width, c.height);
        } else {
            DrawOval(c.x, c.y, c.width, c.height);
        }
        const int x0 = static_cast<int>(c.x) - 80, y0 = static_cast<int>(c.y) - 80, size = 200;
        const std::vector<std::uint8_t> p = TestWindow().ReadPixels(x0, y0, size, size);
        const double r = c.degrees * std::numbers::pi / 180.0, cr = std::cos(r), sr = std::sin(r);
        const double rx = c.width / 2.0, ry = c.height / 2.0;
        // How far inside (negative) or outside an oval with these radii about
        // the same centre a local point lies, at least, in pixels.
        const auto margin = [&](double lx, double ly, double ax, double ay) {
            const double reach = std::hypot(lx / ax, ly / ay); // 1 on the oval
            return (reach - 1.0) * std::min(ax * std::fabs(c.sx), ay * std::fabs(c.sy));
        };
        const double t = c.outline;
        const bool ring = t > 0 && t < std::min(rx, ry);
        int wrong = 0, lit = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double dx = x0 + x + 0.5 - c.x, dy = y0 + y + 0.5 - c.y;
                const double lx = (dx * cr + dy * sr) / c.sx - rx, ly = (-dx * sr + dy * cr) / c.sy - ry;
                const double outer = margin(lx, ly, rx, ry);
                const double inner = ring ? -margin(lx, ly, rx - t, ry - t) : -1e9; // > 0 inside the hole
                const bool drawn = p[(static_cast<std::size_t>(y) * size + x) * 4] != 0;
                lit += drawn;
                const bool in = outer < -0.1 && inner<-0.1, out = outer> 0.1 || inner > 0.1;
                if ((in && !drawn) || (out && drawn)) ++wrong;
            }
        EXPECT_GT(lit, 0) << c.degrees;
        EXPECT_EQ(wrong, 0) << "oval " << c.width << " x " << c.height << " turned " << c.degrees << " outline "
                            << c.outline;
    }
}

TEST_F(Shapes, OutlinesLieInsideTheRectangleAtTheLineWidth) {
    DrawRectangleOutline(2, 1, 6, 4);
    SetLineWidth(2);
    DrawRectangleOutline(12, 1, 7, 6);
    EXPECT_EQ(Coverage(0, 0, 21, 8), ".....................\n"
                                     "..######....#######..\n"
                                     "..#....#....#######..\n"
                                     "..#....#....##...##..\n"
                                     "..######....##...##..\n"
                                     "............#######..\n"
                                     "............#######..\n"
                                     ".....................\n");
}

TEST_F(Shapes, APointIsThePixelItFallsInMovedByTheOriginOnly) {
    SetRotation(45);
    SetScale(4, 4);
    DrawPoint(3.7f, 2.2f);
    SetOrigin(4, 1);
    DrawPoint(3.7f, 2.2f);
    EXPECT_EQ(Coverage(0, 0, 10, 5), "..........\n"
                                     "..........\n"
                                     "...#......\n"
                                     ".......#..\n"
                                     "..........\n");
}

TEST_F(Shapes, AConcavePolygonCoversExactlyItsPixels) {
    const std::vector<TPoint> l{{0, 0}, {3, 0}, {3, 4}, {7, 4}, {7, 6}, {0, 6}};
    DrawPolygon(1, 1, l);
    // Mirrored top to bottom, then turned a quarter clockwise, about (12, 1):
    // the L laid over its diagonal.
    SetRotation(90);
    SetScale(1, -1);
    DrawPolygon(12, 1, l);
    EXPECT_EQ(Coverage(0, 0, 20, 9), "....................\n"
                                     ".###........######..\n"
                                     ".###........######..\n"
                                     ".###........######..\n"
                                     ".###............##..\n"
                                     ".#######........##..\n"
                                     ".#######........##..\n"
                                     "................##..\n"
                                     "....................\n");
}

double SegmentDistance(double px, double py, TPoint a, TPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Every pixel whose centre lies more than a tenth of a pixel inside the
// star is drawn, and every one more than a tenth outside it is not.
TEST_F(Shapes, AStarCoversThePixelsInsideItAndNoneOutside) {
    std::vector<TPoint> star;
    for (int i = 0; i < 14; ++i) {
        const double a = std::numbers::pi * i / 7, r = i % 2 ? 22.5 : 61.0;
        star.push_back({static_cast<float>(r * std::sin(a)), static_cast<float>(-r * std::cos(a))});
    }
    const float cx = 100.3f, cy = 90.6f;
    DrawPolygon(cx, cy, star);
    const int size = 200;
    const std::vector<std::uint8_t> p = TestWindow().ReadPixels(0, 0, size, size);
    int wrong = 0, lit = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            bool inside = false;
            double edge = 1e9;
            for (std::size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) {
                const TPoint a = star[j], b = star[i];
                if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
                edge = std::min(edge, SegmentDistance(px, py, a, b));
            }
            const bool drawn = p[(static_cast<std::size_t>(y) * size + x) * 4] != 0;
            lit += drawn;
            if (edge > 0.1 && inside != drawn) ++wrong;
        }
    EXPECT_GT(lit, 3000);
    EXPECT_EQ(wrong, 0);
}

} // namespace

// How far a point lies inside a convex polygon given in order around it
// (positive), or outside it (negative), in pixels: exact outside, and
// inside the distance to its nearest edge.
double ConvexDepth(double px, double py, const std::vector<TPoint>& corners) {
    double area = 0.0;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        area += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
    const double turn = area < 0.0 ? -1.0 : 1.0;
    double depth = 1e9, outside = 1e9;
    bool in = true;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const TPoint a = corners[j], b = corners[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0.0) continue;
        const double side = turn * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / length;
        in = in && side >= 0.0;
        depth = std::min(depth, side);
        outside = std::min(outside, SegmentDistance(px, py, a, b));
    }
    return in ? depth : -outside;
}

// The exact stroke of a path, as convex pieces in window pixels: each
// segment's rectangle, and at each corner its miter, or its bevel where the
// miter's tip lies more than four half widths from the corner.
std::vector<std::vector<TPoint>> StrokePieces(const std::vector<TPoint>& path, bool closed, double width, double x,
                                              double y, double degrees, double sx, double sy) {
    const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r), h = width / 2.0;
    const auto place = [&](double lx, double ly) {
        return TPoint{static_cast<float>(x + c * sx * lx - s * sy * ly),
                      static_cast<float>(y + s * sx * lx + c * sy * ly)};
    };
    const std::size_t n = path.size(), segments = closed ? n : n - 1;
    const auto normal = [&](std::size_t i) {
        const TPoint a = path[i % n], b = path[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        return std::pair{-(b.y - a.y) / length, (b.x - a.x) / length};
    };
    std::vector<std::vector<TPoint>> pieces;
    for (std::size_t i = 0; i < segments; ++i) {
        const TPoint a = path[i], b = path[(i + 1) % n];
        const auto [nx, ny] = normal(i);
        pieces.push_back({place(a.x + nx * h, a.y + ny * h), place(b.x + nx * h, b.y + ny * h),
                          place(b.x - nx * h, b.y - ny * h), place(a.x - nx * h, a.y - ny * h)});
    }
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const auto [ax, ay] = normal(i + n - 1);
        const auto [bx, by] = normal(i);
        const TPoint p = path[i];
        // The join fills the side the rectangles leave open: the one where
        // the first's corner lies behind the second's start.
        for (const double side : {1.0, -1.0}) {
            if (!(side * (ax * by - ay * bx) < -1e-9)) continue;
            const double mx = ax + bx, my = ay + by, bend = 1.0 + ax * bx + ay * by;
            std::vector<TPoint> join{place(p.x, p.y), place(p.x + side * ax * h, p.y + side * ay * h)};
            if (bend > 0.0 && 2.0 / bend <= 16.0)
                join.push_back(place(p.x + side * mx / bend * h, p.y + side * my / bend * h));
            join.push_back(place(p.x + side * bx * h, p.y + side * by * h));
            pieces.push_back(join);
        }
    }
    return pieces;
}

// Every pixel whose centre lies more than a tenth of a pixel inside the
// exact stroke is drawn, and none more than a tenth outside it; and drawn
// at half alpha, every pixel once. Smoothed, the stroke is solid to half a
// pixel inside its edge and fades out by half a pixel outside it.
TEST_F(Shapes, OutlinesAndLinesCoverThePixelsOfTheExactStroke) {
    struct Case {
        const char* name;
        bool closed;
        std::vector<TPoint> points;
        float x, y, width, degrees, sx, sy;
        bool smooth = false;
    };
    const std::vector<TPoint> concave{{0, 0}, {70, 0}, {70, 60}, {35, 25}, {0, 60}};
    const std::vector<TPoint> spike{{0, 0}, {90, 12}, {0, 24}}; // its tip bevelled
    const Case cases[] = {
        {"triangle", true, {{0, 0}, {60, 12}, {25, 55}}, 80.5f, 70.25f, 5, 0, 1, 1},
        {"concave", true, concave, 70, 60, 4, 0, 1, 1},
        {"spike", true, spike, 60.3f, 80, 7, 0, 1, 1},
        {"concave turned and scaled", true, concave, 90, 50, 3, 30, 1.5f, -0.75f},
        {"spike turned", true, spike, 100, 30, 5, 120, 1, 1},
        {"line", false, {{40, 40}, {110, 40}, {110, 90}, {110, 130}}, 0, 0, 5, 0, 1, 1},
        {"line turned and scaled", false, {{90, 40}, {150, 40}, {150, 70}, {150, 100}, {110, 120}}, 0, 0, 3, -40, 2, 1},
        {"spike smoothed", true, spike, 100, 30, 5, 120, 1, 1, true},
        {"line smoothed", false, {{90, 40}, {150, 40}, {150, 70}, {150, 100}, {110, 120}}, 0, 0, 3.5f, -40, 1, 1, true},
    };
    const int size = 220;
    for (const Case& c : cases) {
        ClearFrame();
        SetRotation(c.degrees);
        SetScale(c.sx, c.sy);
        SetLineWidth(c.width);
        SetLineSmooth(c.smooth);
        SetBlendMode(kBlendAlpha);
        SetDrawAlpha(0.5f);
        // A line's points are where they lie, turned about the first.
        std::vector<TPoint> path = c.points;
        float x = c.x, y = c.y;
        if (c.closed) {
            DrawPolygonOutline(c.x, c.y, path);
        } else {
            DrawPolyline(path);
            x = path[0].x;
            y = path[0].y;
            for (TPoint& p : path) p = {p.x - x, p.y - y};
        }
        const auto pieces = StrokePieces(path, c.closed, c.width, x, y, c.degrees, c.sx, c.sy);
        const std::vector<std::uint8_t> p = TestWindow().ReadPixels(0, 0, size, size);
        // Half alpha over black: what a pixel drawn once in full shows.
        const int once = 128;
        const double fade = c.smooth ? 0.6 : 0.1; // how far either side of the edge a pixel may be part drawn
        int wrong = 0, lit = 0, twice = 0, part = 0;
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                double depth = -1e9;
                for (const auto& piece : pieces) depth = std::max(depth, ConvexDepth(px + 0.5, py + 0.5, piece));
                const int red = p[(static_cast<std::size_t>(py) * size + px) * 4];
                lit += red != 0;
                twice += red > once + 1;
                part += red != 0 && red < once - 1;
                if ((depth > fade && std::abs(red - once) > 1) || (depth < -fade && red != 0)) ++wrong;
            }
        EXPECT_GT(lit, 200) << c.name;
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(twice, 0) << c.name;
        if (c.smooth) {
            EXPECT_GT(part, 100) << c.name;
        } else {
            EXPECT_EQ(part, 0) << c.name;
        }
    }
}
