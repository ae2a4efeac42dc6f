/*
 * Draws the full set of named pictures in memory and saves them as PNG files. DrawPictures works
 * out the poses once, then goes through the direction table, drawing each direction directly or
 * flipping the drawing of its mirror partner. WritePictures takes the finished list, so drawing
 * and saving can be used separately.
 */
#include "picture_set.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "figure.h"
#include "pose.h"

namespace art {

namespace {

// Where the figure's feet stand in every picture.
constexpr Vec2 kGround{kPictureWidth / 2.0, kPictureHeight - 9.0};

Surface NewPicture() { return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPictureWidth, kPictureHeight)); }

// The context holds its own reference to the surface, so destroying it leaves the picture alive in
// the returned owner.
Surface DrawFigure(double degrees, const Pose& pose) {
    Surface picture = NewPicture();
    cairo_t* cr = cairo_create(picture.get());
    DrawLawyer(cr, kGround, degrees, pose);
    cairo_destroy(cr);
    cairo_surface_flush(picture.get());
    return picture;
}

// The picture flipped left to right, pixel for pixel.
Surface Mirrored(cairo_surface_t* source) {
    // Both surfaces must share size and format, since one stride serves for both. Column 0 takes
    // column 63, and the feet at x = 32 stay put because 64 - 32 = 32.
    Surface mirror = NewPicture();
    cairo_surface_flush(source);
    const unsigned char* from = cairo_image_surface_get_data(source);
    unsigned char* to = cairo_image_surface_get_data(mirror.get());
    const int stride = cairo_image_surface_get_stride(source);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            std::memcpy(to + y * stride + x * 4, from + y * stride + (kPictureWidth - 1 - x) * 4, 4);
    // Tells cairo that the pixels were changed behind its back, the counterpart of the flush
    // before reading.
    cairo_surface_mark_dirty(mirror.get());
    return mirror;
}

// The match is exact, so every `mirrors` entry must spell a `name` from the table.
const Direction& DirectionNamed(const std::string& name) {
    for (const Direction& direction : Directions())
        if (name == direction.name) return direction;
    throw std::logic_error("no direction " + name);
}

} // namespace

const std::vector<Direction>& Directions() {
    // The leftward directions are the rightward ones seen in a mirror, so that
    // left and right are true mirror profiles; the briefcase then always hangs
    // on the side nearer the eye.
    static const std::vector<Direction> directions{
        {"Right", 0.0, nullptr},  {"Down Right", 45.0, nullptr},
        {"Down", 90.0, nullptr},  {"Down Left", 135.0, "Down Right"},
        {"Left", 180.0, "Right"}, {"Up Left", 225.0, "Up Right"},
        {"Up", 270.0, nullptr},   {"Up Right", 315.0, nullptr},
    };
    return directions;
}

std::string StillName(const Direction& direction) { return std::string("Face ") + direction.name; }

std::string RunFrameName(const Direction& direction, int frame) {
    char number[16];
    // Pads to three digits with no space before them: frame 7 of "Down Right" gives "Run Down
    // Right007".
    std::snprintf(number, sizeof number, "%03d", frame);
    return std::string("Run ") + direction.name + number;
}

std::vector<NamedPicture> DrawPictures() {
    const Build build;
    const Pose standing = StandingPose(build);
    std::vector<Pose> running;
    // Phases run from 0 to 15/16 and leave out 1, which would repeat frame 0 when the series
    // loops. The cast prevents an integer division that would make every phase 0.
    for (int frame = 0; frame < kRunFrames; ++frame)
        running.push_back(RunningPose(build, static_cast<double>(frame) / kRunFrames));

    std::vector<NamedPicture> pictures;
    for (const Direction& direction : Directions()) {
        const auto draw = [&](const Pose& pose) {
            // A mirrored direction ignores its own angle: "Left" draws "Right" at 0 degrees and
            // flips it. The temporary drawing lives until Mirrored has returned.
            if (!direction.mirrors) return DrawFigure(direction.degrees, pose);
            return Mirrored(DrawFigure(DirectionNamed(direction.mirrors).degrees, pose).get());
        };
        pictures.push_back({StillName(direction), draw(standing)});
        for (int frame = 0; frame < kRunFrames; ++frame)
            pictures.push_back({RunFrameName(direction, frame), draw(running[frame])});
    }
    return pictures;
}

void WritePictures(const std::vector<NamedPicture>& pictures, const std::string& folder) {
    for (const NamedPicture& picture : pictures) {
        const std::string path = folder + "/" + picture.name + ".png";
        // The first failure ends the loop by throwing, and files already written stay in the
        // folder.
        const cairo_status_t status = cairo_surface_write_to_png(picture.surface.get(), path.c_str());
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

} // namespace art
