#pragma once

// The Lawyer: a man in a dark suit with a white shirt, a red tie and a
// briefcase, drawn from the skeleton of a pose.

#include <cairo.h>

#include "painter.h"
#include "pose.h"

namespace art {

struct Palette {
    Rgb suit{0.17, 0.19, 0.27};
    Rgb trousers{0.15, 0.165, 0.235};
    Rgb shirt{0.97, 0.97, 0.95};
    Rgb tie{0.80, 0.10, 0.12};
    Rgb skin{0.96, 0.76, 0.61};
    Rgb hair{0.32, 0.20, 0.11};
    Rgb shoe{0.10, 0.08, 0.07};
    Rgb leather{0.52, 0.30, 0.13};
    Rgb brass{0.93, 0.76, 0.30};
    Rgb eye{0.10, 0.07, 0.06};
    Rgb mouth{0.55, 0.22, 0.18};
};

// How high the eye looks down on the figure, in degrees above the ground.
constexpr double kViewTilt = 28.0;

// Draws the figure facing `facingDegrees` (0 right, 90 down, 180 left, 270 up)
// with its feet's root at `ground`, in the given pose.
void DrawLawyer(cairo_t* cr, Vec2 ground, double facingDegrees, const Pose& pose, const Build& build = {},
                const Palette& palette = {});

} // namespace art
