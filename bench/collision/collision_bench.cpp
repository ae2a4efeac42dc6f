// The pixel-exact collision of two 64 x 64 pictures, each turned by its own
// angle (and, in the last set, scaled between 0.5 and 2), in three sets of
// 1,000 pairs:
//
//   hit:    the pictures lie over each other, so that their pixels meet;
//   miss:   over each other, turned alike, but one shows only its left half
//           and the other only its right: every shared pixel is looked at;
//   mixed:  anywhere within a picture's width of each other, any angle and scale.
//
// Ours is PicturesCollide (boxes first, then the rows both boxes cover, from
// the one-bit masks). The bare way is the plainest program doing the same
// test: every screen pixel centre in the overlap of the two upright bounds,
// mapped back into each picture and its decoded alpha read. The two run side
// by side, alternating, for 6 passes; each pass says both times a pair, and
// the answers are checked to agree. Prints whether ours stays under 20 us a
// pair in every set.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "collision/collision.h"
#include "platform/core/null_backend.h"
#include "platform/core/runtime.h"

using namespace lawyer2d;

namespace {

constexpr int kSize = 64;
constexpr int kPairs = 1000;
constexpr int kPasses = 6;
constexpr double kGoalMicroseconds = 20.0;

enum class Shape { kDisc, kLeftHalf, kRightHalf };

TPixmap Pixels(Shape shape) {
    TPixmap pixels;
    pixels.width = pixels.height = kSize;
    pixels.hasAlpha = true;
    pixels.rgba.assign(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0;
            bool shows = dx * dx + dy * dy < (kSize / 2.0) * (kSize / 2.0);
            if (shape == Shape::kLeftHalf) shows = shows && dx < -1.0;
            if (shape == Shape::kRightHalf) shows = shows && dx > 1.0;
            pixels.Pixel(x, y)[3] = shows ? 255 : 0;
        }
    return pixels;
}

struct Picture {
    TPixmap pixels;
    TImagePtr image;
};

Picture Make(Shape shape) {
    Picture picture{Pixels(shape), nullptr};
    picture.image = LoadPicture(picture.pixels, kPictureCollidable);
    return picture;
}

struct Pair {
    const Picture* a;
    Placement placeA;
    const Picture* b;
    Placement placeB;
};

// The bare way: over the overlap of the upright bounds, each pixel centre
// mapped back into both pictures.
struct BareMap {
    double x, y, c, s, scaleX, scaleY, handleX, handleY;
    double left, right, top, bottom;

    explicit BareMap(const Placement& p)
        : x(p.x), y(p.y), c(std::cos(p.rotation * std::numbers::pi / 180.0)),
          s(std::sin(p.rotation * std::numbers::pi / 180.0)), scaleX(p.scaleX), scaleY(p.scaleY), handleX(p.handleX),
          handleY(p.handleY) {
        left = top = 1e30;
        right = bottom = -1e30;
        for (const double u : {0.0, double(kSize)})
            for (const double v : {0.0, double(kSize)}) {
                const double px = (u - handleX) * scaleX, py = (v - handleY) * scaleY;
                const double sx = x + px * c - py * s, sy = y + px * s + py * c;
                left = std::min(left, sx);
                right = std::max(right, sx);
                top = std::min(top, sy);
                bottom = std::max(bottom, sy);
            }
    }
    bool Shows(const TPixmap& pixels, double sx, double sy) const {
        const double dx = sx - x, dy = sy - y;
        const double u = (dx * c + dy * s) / scaleX + handleX, v = (-dx * s + dy * c) / scaleY + handleY;
        if (u < 0 || v < 0 || u >= kSize || v >= kSize) return false;
        return pixels.Pixel(static_cast<int>(u), static_cast<int>(v))[3] != 0;
    }
};

bool BareCollide(const Pair& pair) {
    const BareMap a(pair.placeA), b(pair.placeB);
    const int x0 = static_cast<int>(std::floor(std::max(a.left, b.left)));
    const int x1 = static_cast<int>(std::ceil(std::min(a.right, b.right)));
    const int y0 = static_cast<int>(std::floor(std::max(a.top, b.top)));
    const int y1 = static_cast<int>(std::ceil(std::min(a.bottom, b.bottom)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.Shows(pair.a->pixels, x + 0.5, y + 0.5) && b.Shows(pair.b->pixels, x + 0.5, y + 0.5)) return true;
    return false;
}

bool OursCollide(const Pair& pair) { return PicturesCollide(*pair.a->image, pair.placeA, *pair.b->image, pair.placeB); }

volatile int sink = 0;

template <class Test>
double MicrosecondsAPair(const std::vector<Pair>& pairs, Test test, int& hits) {
    hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Pair& pair : pairs) hits += test(pair) ? 1 : 0;
    const auto end = std::chrono::steady_clock::now();
    sink = sink + hits; // the answers are used, so neither loop is left out
    return std::chrono::duration<double, std::micro>(end - start).count() / double(pairs.size());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    SetBackend(std::make_shared<NullBackend>());
    const Picture disc = Make(Shape::kDisc), left = Make(Shape::kLeftHalf), right = Make(Shape::kRightHalf);
    std::mt19937 random(64);
    std::uniform_real_distribution<float> angle(0, 360), jitter(-8, 8), near(-64, 64), scale(0.5f, 2.0f);
    const float mid = kSize / 2.0f;
    struct Set {
        const char* name;
        std::vector<Pair> pairs;
    } sets[3] = {{"hit", {}}, {"miss", {}}, {"mixed", {}}};
    for (int i = 0; i < kPairs; ++i) {
        sets[0].pairs.push_back({&disc,
                                 {200, 200, angle(random), 1, 1, mid, mid},
                                 &disc,
                                 {200 + jitter(random), 200 + jitter(random), angle(random), 1, 1, mid, mid}});
        const float turn = angle(random);
        sets[1].pairs.push_back({&left, {200, 200, turn, 1, 1, mid, mid}, &right, {200, 200, turn, 1, 1, mid, mid}});
        sets[2].pairs.push_back(
            {&disc,
             {200, 200, angle(random), scale(random), scale(random), mid, mid},
             &left,
             {200 + near(random), 200 + near(random), angle(random), scale(random), scale(random), mid, mid}});
    }

    bool goalHolds = true, agree = true;
    std::printf("Pixel-exact collision of two %d x %d pictures, turned: us a pair over %d pairs, %d passes\n", kSize,
                kSize, kPairs, kPasses);
    for (const Set& set : sets) {
        std::vector<double> ours, bare, ratios;
        int ourHits = 0, bareHits = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            // Alternate which goes first, so that neither always has the warm cache.
            const bool oursFirst = pass % 2 == 0;
            double o = 0, b = 0;
            if (oursFirst) o = MicrosecondsAPair(set.pairs, OursCollide, ourHits);
            b = MicrosecondsAPair(set.pairs, BareCollide, bareHits);
            if (!oursFirst) o = MicrosecondsAPair(set.pairs, OursCollide, ourHits);
            ours.push_back(o);
            bare.push_back(b);
            ratios.push_back(o / b);
        }
        // Every answer, not only the count, must agree.
        int differ = 0;
        for (const Pair& pair : set.pairs) differ += OursCollide(pair) != BareCollide(pair) ? 1 : 0;
        if (differ != 0) std::printf("  %-6s %d answers differ from the bare way's\n", set.name, differ);
        agree = agree && differ == 0 && ourHits == bareHits;
        const double worst = *std::max_element(ours.begin(), ours.end());
        std::printf("  %-6s ours %.2f us [%.2f-%.2f], bare %.2f us [%.2f-%.2f], ours/bare %.2fx [%.2f-%.2f]; "
                    "%d of %d collide\n",
                    set.name, Median(ours), *std::min_element(ours.begin(), ours.end()), worst, Median(bare),
                    *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()),
                    Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), ourHits, kPairs);
        goalHolds = goalHolds && Median(ours) < kGoalMicroseconds;
    }
    std::printf("Answers agree with the bare way: %s\n", agree ? "yes" : "NO");
    std::printf("Goal: under %.0f us a pair in every set (the median pass): %s\n", kGoalMicroseconds,
                goalHolds && agree ? "met" : "missed");
    return 0;
}
