#pragma once

#include "platform/core/picture.h"

namespace lawyer2d {

// Where and how a picture is drawn: the handle point (in the picture's own
// pixels) lands on (x, y); the picture is scaled about it (a negative scale
// mirrors), then turned by rotation degrees, clockwise on the screen.
struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float handleX = 0.0f;
    float handleY = 0.0f;
    int frame = 0; // of a sprite sheet's picture; 0 for a plain picture
};

// A placement with the picture's own handle point (a sheet's is every frame's).
inline Placement PlacedAt(const TImage& picture, float x, float y, float rotation = 0.0f, float scaleX = 1.0f,
                          float scaleY = 1.0f, int frame = 0) {
    return {x, y, rotation, scaleX, scaleY, picture.handleX, picture.handleY, frame};
}

} // namespace lawyer2d
