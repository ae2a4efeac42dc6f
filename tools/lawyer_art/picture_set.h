#pragma once

// The pictures of "Lawyer Anims": a still picture and a run series for each
// of the eight directions, all of one size, the figure's feet always at the
// same place.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace art {

constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 96;
constexpr int kRunFrames = 16;

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct Direction {
    const char* name; // as in "Face <name>" and "Run <name>000"
    double degrees; // 0 right, 90 down, 180 left, 270 up
    const char* mirrors; // the direction whose pictures this one shows flipped, or none
};

// The eight directions, clockwise from right.
const std::vector<Direction>& Directions();

std::string StillName(const Direction& direction);
std::string RunFrameName(const Direction& direction, int frame);

struct NamedPicture {
    std::string name;
    Surface surface;
};

// Every picture of the folder: each direction's still picture, then its run frames.
std::vector<NamedPicture> DrawPictures();

// Writes each picture as "<name>.png" into `folder`, which must exist.
// Throws std::runtime_error naming the file that could not be written.
void WritePictures(const std::vector<NamedPicture>& pictures, const std::string& folder);

} // namespace art
