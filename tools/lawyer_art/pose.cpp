#include "pose.h"

#include <algorithm>

namespace art {

namespace {

// Joint angles of one leg, in degrees. The thigh swings forward (positive) or
// back from straight down; the knee folds the shin back from the thigh's line;
// the foot's toe tips down (positive) or up from level.
struct LegAngles {
    double thigh = 0.0;
    double knee = 0.0;
    double foot = 0.0;
    double splay = 0.0; // sideways lean of the leg, as a fraction of its length
};

// Joint angles of one arm, in degrees: the upper arm swings forward from
// straight down, the elbow folds the forearm forward and up.
struct ArmAngles {
    double swing = 0.0;
    double elbow = 0.0;
    double spread = 0.0; // how far the arm leans out from the body, a fraction of its length
};

// A unit direction in the plane of forward and up, `degrees` forward of straight down,
// pushed sideways by `side` (a fraction).
Vec3 Down(double degrees, double side) {
    const double a = Radians(degrees);
    return Normalized({side, std::sin(a), -std::cos(a)});
}

Leg PlaceLeg(const Build& build, const Pose& pose, double side, const LegAngles& angles) {
    Leg leg;
    leg.root = pose.hips + Vec3{side * build.hipSpread, 0.0, -build.hipDrop};
    leg.joint = leg.root + Down(angles.thigh, side * angles.splay) * build.thigh;
    leg.end = leg.joint + Down(angles.thigh - angles.knee, side * angles.splay) * build.shin;
    const double foot = Radians(angles.foot);
    const Vec3 toeward{0.0, std::cos(foot), -std::sin(foot)};
    leg.heel = leg.end + Vec3{0.0, -0.7, -0.6};
    leg.toe = leg.end + toeward * build.footLength + Vec3{0.0, 0.0, -0.5};
    return leg;
}

Limb PlaceArm(const Build& build, const Pose& pose, double side, const ArmAngles& angles) {
    Limb arm;
    arm.root = pose.Axis(build.shoulderRise) + Vec3{side * build.shoulderSpread, 0.0, -build.shoulderDrop};
    arm.joint = arm.root + Down(angles.swing, side * angles.spread) * build.upperArm;
    arm.end = arm.joint + Down(angles.swing + angles.elbow, side * angles.spread * 0.5) * build.forearm;
    return arm;
}

// The lowest point of the shoes, with the hips at height 0.
double LowestSole(const Build& build, const Leg& leg) {
    return std::min(leg.heel.z - build.heelRadius, leg.toe.z - build.toeRadius);
}

// Puts the legs on the hips, then lifts the whole body so that the lowest
// sole touches the ground, plus `lift` for the moments in the air.
void StandOnGround(const Build& build, Pose& pose, const LegAngles& left, const LegAngles& right,
                   const ArmAngles& leftArm, const ArmAngles& rightArm, double lift) {
    pose.hips = {0.0, 0.0, 0.0};
    const double lowest = std::min(LowestSole(build, PlaceLeg(build, pose, -1.0, left)),
                                   LowestSole(build, PlaceLeg(build, pose, 1.0, right)));
    pose.hips.z = -lowest + lift;
    pose.leftLeg = PlaceLeg(build, pose, -1.0, left);
    pose.rightLeg = PlaceLeg(build, pose, 1.0, right);
    pose.leftArm = PlaceArm(build, pose, -1.0, leftArm);
    pose.rightArm = PlaceArm(build, pose, 1.0, rightArm);
}

// One leg through a run cycle, from the moment its foot lands, at eight
// evenly spaced moments: {thigh, knee} in degrees.
struct LegKey {
    double thigh, knee;
};
constexpr LegKey kRunKeys[] = {
    {25.0, 15.0}, // the heel lands ahead of the body
    {5.0, 35.0}, // the knee gives under the weight
    {-20.0, 20.0}, // the leg pushes off behind
    {-30.0, 45.0}, // the toe leaves the ground
    {-15.0, 95.0}, // the heel swings up behind
    {15.0, 100.0}, // the knee comes through
    {38.0, 60.0}, // the knee is up in front
    {35.0, 20.0}, // the shin reaches out for the next landing
};
constexpr int kKeyCount = static_cast<int>(sizeof kRunKeys / sizeof kRunKeys[0]);

// A smooth closed curve through the keys (Catmull-Rom), so the cycle loops without a jolt.
LegKey RunKeyAt(double phase) {
    const double at = (phase - std::floor(phase)) * kKeyCount;
    const int i = static_cast<int>(at);
    const double t = at - i;
    const auto key = [](int k) { return kRunKeys[((k % kKeyCount) + kKeyCount) % kKeyCount]; };
    const auto blend = [t](double p0, double p1, double p2, double p3) {
        return 0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t +
                      (3.0 * p1 - p0 - 3.0 * p2 + p3) * t * t * t);
    };
    const LegKey a = key(i - 1), b = key(i), c = key(i + 1), d = key(i + 2);
    return {blend(a.thigh, b.thigh, c.thigh, d.thigh), blend(a.knee, b.knee, c.knee, d.knee)};
}

// The mean thigh angle over the cycle, about which the arms swing.
double MeanThigh() {
    double sum = 0.0;
    for (const LegKey& key : kRunKeys) sum += key.thigh;
    return sum / kKeyCount;
}

LegAngles RunningLeg(double phase) {
    const LegKey key = RunKeyAt(phase);
    LegAngles leg;
    leg.thigh = key.thigh;
    leg.knee = key.knee;
    // The toe points down as the shin swings back, and up as it reaches forward.
    leg.foot = std::clamp(-(leg.thigh - leg.knee) * 0.6, -15.0, 55.0);
    leg.splay = 0.03;
    return leg;
}

} // namespace

Vec3 Pose::Axis(double rise) const { return hips + Vec3{0.0, std::sin(lean) * rise, std::cos(lean) * rise}; }

Pose StandingPose(const Build& build) {
    Pose pose;
    const LegAngles leg{0.0, 3.0, 0.0, 0.05};
    const ArmAngles freeArm{3.0, 14.0, 0.14};
    const ArmAngles caseArm{2.0, 4.0, 0.16};
    StandOnGround(build, pose, leg, leg, freeArm, caseArm, 0.0);
    return pose;
}

Pose RunningPose(const Build& build, double phase) {
    constexpr double kLean = 9.0;
    constexpr double kFreeArmSwing = 0.85, kFreeArmBack = 8.0, kFreeElbow = 80.0;
    constexpr double kCaseArmSwing = 0.55, kCaseElbow = 24.0;
    constexpr double kFlight = 1.0;

    Pose pose;
    pose.lean = Radians(kLean);
    const LegAngles left = RunningLeg(phase), right = RunningLeg(phase + 0.5);
    // Each arm swings against the leg of its own side.
    const double mean = MeanThigh();
    const ArmAngles freeArm{-kFreeArmBack - kFreeArmSwing * (left.thigh - mean), kFreeElbow, 0.12};
    const ArmAngles caseArm{-kCaseArmSwing * (right.thigh - mean), kCaseElbow, 0.18};
    // Both feet are off the ground for a moment after each push-off.
    const double lift = kFlight * std::max(0.0, std::cos(4.0 * kPi * (phase - 3.5 / kKeyCount)));
    StandOnGround(build, pose, left, right, freeArm, caseArm, lift);
    // The case lags behind its arm like a pendulum.
    pose.caseSwing = Radians(0.5 * caseArm.swing);
    return pose;
}

} // namespace art
