#include "sphere_cap.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr int kSteps = 48;

// Samples the circle centre + radius (u cos t + v sin t) for t from `from` to `to`.
void AddArc(const View& view, Vec3 centre, double radius, Vec3 u, Vec3 v, double from, double to, Polygon& out) {
    for (int i = 0; i <= kSteps; ++i) {
        const double t = from + (to - from) * i / kSteps;
        out.push_back(view.Pixel(centre + (u * std::cos(t) + v * std::sin(t)) * radius));
    }
}

} // namespace

std::vector<Polygon> VisibleCap(const View& view, Vec3 centre, double radius, Vec3 axis, double offset) {
    const Vec3 eye = view.ToEye();
    // The rim: the great circle square to the line of sight.
    const Vec3 rimU{1.0, 0.0, 0.0};
    const Vec3 rimV = Normalized(Cross(eye, rimU));
    Polygon rim;
    AddArc(view, centre, radius, rimU, rimV, 0.0, 2.0 * kPi, rim);

    // The boundary circle: centre + radius (offset axis + k (a cos s + b sin s)).
    const double k = std::sqrt(std::max(0.0, 1.0 - offset * offset));
    const Vec3 across = Cross(axis, eye);
    const double poleToEye = Dot(axis, eye);
    // When the axis points at the eye any direction across it will do.
    const Vec3 a = Length(across) < 1e-9 ? rimU : Normalized(across);
    const Vec3 b = Cross(axis, a);
    const Vec3 ringCentre = centre + axis * (offset * radius);
    const double bToEye = Dot(b, eye);
    // A boundary point faces the eye where offset poleToEye + k bToEye sin s >= 0.
    const double crossing = (k * bToEye != 0.0) ? -offset * poleToEye / (k * bToEye) : 2.0;

    if (std::abs(crossing) >= 1.0) {
        const bool boundaryShows = offset * poleToEye >= 0.0;
        const bool eyeSideInCap = poleToEye >= offset; // the point of the ball nearest the eye
        if (!boundaryShows) return eyeSideInCap ? std::vector<Polygon>{rim} : std::vector<Polygon>{};
        Polygon boundary;
        AddArc(view, ringCentre, radius * k, a, b, 0.0, 2.0 * kPi, boundary);
        if (poleToEye > 0.0) return {boundary};
        return {rim, boundary};
    }

    // The boundary crosses the rim twice; its visible arc and the rim's arc
    // through the cap close the region.
    const double s1 = std::asin(crossing);
    double from = s1, to = kPi - s1;
    if (bToEye < 0.0) {
        from = kPi - s1;
        to = 2.0 * kPi + s1;
    }
    Polygon region;
    AddArc(view, ringCentre, radius * k, a, b, from, to, region);

    const auto rimAngle = [&](double s) {
        const Vec3 p = (a * std::cos(s) + b * std::sin(s)) * k + axis * offset;
        return std::atan2(Dot(p, rimV), Dot(p, rimU));
    };
    const double start = rimAngle(to);
    double end = rimAngle(from);
    if (end < start) end += 2.0 * kPi;
    const double middle = 0.5 * (start + end);
    const Vec3 probe = rimU * std::cos(middle) + rimV * std::sin(middle);
    if (Dot(probe, axis) < offset) end -= 2.0 * kPi; // the other way round the rim
    AddArc(view, centre, radius, rimU, rimV, start, end, region);
    return {region};
}

} // namespace art
