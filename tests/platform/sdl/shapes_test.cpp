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
