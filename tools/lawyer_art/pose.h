#pragma once

// The figure's skeleton: where its joints are for a standing picture or for a
// moment of the run cycle, in body-local coordinates (x right, y forward, z up,
// the ground at z 0, the figure's root at the origin).

#include "space.h"

namespace art {

// Body measurements in pixels. Everything the skeleton and the body shapes
// share lives here, so the figure's build can be changed in one place.
struct Build {
    // Torso: cross-sections along its axis, measured up from the hip centre.
    double hemRise = -5.0, hemHalfWidth = 10.2, hemHalfDepth = 6.6;
    double waistRise = 5.0, waistHalfWidth = 9.2, waistHalfDepth = 5.9;
    double chestRise = 15.0, chestHalfWidth = 11.0, chestHalfDepth = 6.9;
    double shoulderRise = 21.5, shoulderHalfWidth = 11.6, shoulderHalfDepth = 6.4;
    double yokeRise = 24.0, yokeHalfWidth = 7.5, yokeHalfDepth = 4.8;

    double collarRise = 23.0, collarTop = 26.0, collarRadius = 4.4;
    double neckRadius = 3.4;
    double headRise = 36.5, headRadius = 10.0;

    double shoulderSpread = 10.4, shoulderDrop = 1.0; // shoulder joints from the axis
    double upperArm = 13.5, forearm = 12.0;
    double sleeveTop = 3.7, sleeveElbow = 3.2, sleeveWrist = 2.8;
    double handRadius = 2.6, cuffRadius = 2.5;

    double hipSpread = 4.6, hipDrop = 1.0;
    double thigh = 17.5, shin = 16.5;
    double thighTop = 4.4, knee = 3.6, ankle = 3.0;
    double heelRadius = 2.9, toeRadius = 2.6, footLength = 6.5;

    double caseLength = 14.0, caseHeight = 10.5, caseThickness = 4.6, caseHandle = 2.4;
};

struct Limb {
    Vec3 root; // hip or shoulder
    Vec3 joint; // knee or elbow
    Vec3 end; // ankle or wrist
};

struct Leg : Limb {
    Vec3 heel; // centres of the shoe's two ends
    Vec3 toe;
};

struct Pose {
    Vec3 hips; // the hip centre, the bottom of the torso's axis
    double lean = 0.0; // forward tilt of the torso, radians
    Leg leftLeg, rightLeg;
    Limb leftArm, rightArm; // the right hand carries the briefcase
    double caseSwing = 0.0; // the briefcase's pitch about its handle, radians

    // A point on the torso's axis, `rise` pixels up from the hip centre.
    Vec3 Axis(double rise) const;
};

Pose StandingPose(const Build& build);
// `phase` runs from 0 to 1 over one cycle of two strides; 1 equals 0.
Pose RunningPose(const Build& build, double phase);

} // namespace art
