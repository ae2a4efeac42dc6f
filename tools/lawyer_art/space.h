#pragma once

// Points and directions of the figure, and the three-quarter top-down view
// that turns them into picture pixels.

#include <cmath>

namespace art {

constexpr double kPi = 3.14159265358979323846;

inline double Radians(double degrees) { return degrees * kPi / 180.0; }

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double Length(Vec2 a) { return std::hypot(a.x, a.y); }

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalized(Vec3 a) {
    const double length = Length(a);
    return length > 0.0 ? a * (1.0 / length) : a;
}

// Looks at a figure that stands at the world origin and faces `facingDegrees`
// (screen angles: 0 right, 90 down, 180 left, 270 up), from the south and
// `tiltDegrees` above the ground, without perspective.
//
// Body-local coordinates: x toward the figure's right hand, y forward, z up.
// World coordinates: x east (screen right), y north (up the screen), z up.
// One unit is one pixel; `origin` is the pixel under the figure's root.
class View {
public:
    View(double facingDegrees, double tiltDegrees, Vec2 origin)
        : forward_{std::cos(Radians(facingDegrees)), -std::sin(Radians(facingDegrees)), 0.0},
          right_{-std::sin(Radians(facingDegrees)), -std::cos(Radians(facingDegrees)), 0.0},
          sinTilt_(std::sin(Radians(tiltDegrees))), cosTilt_(std::cos(Radians(tiltDegrees))), origin_(origin) {}

    // A body-local point or direction in world coordinates.
    Vec3 World(Vec3 local) const { return right_ * local.x + forward_ * local.y + Vec3{0.0, 0.0, local.z}; }

    Vec2 Pixel(Vec3 world) const { return origin_ + ScreenDirection(world); }
    Vec2 ScreenDirection(Vec3 world) const { return {world.x, -(world.y * sinTilt_ + world.z * cosTilt_)}; }

    // Unit vector from the figure toward the eye.
    Vec3 ToEye() const { return {0.0, -cosTilt_, sinTilt_}; }
    // How squarely a surface with this outward normal faces the eye (-1..1).
    double Facing(Vec3 worldNormal) const { return Dot(Normalized(worldNormal), ToEye()); }
    // Horizontal distance toward the eye; what is nearer is painted later.
    double Nearness(Vec3 world) const { return -world.y; }

private:
    Vec3 forward_;
    Vec3 right_;
    double sinTilt_;
    double cosTilt_;
    Vec2 origin_;
};

} // namespace art
