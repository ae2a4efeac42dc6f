#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/lawyer.h"

namespace lawyer2d {

// The demo's top-level object: the Lawyer and the movement keys it reads.
class Scene {
public:
    LawyerPtr lawyer;
    std::vector<std::int32_t> keys; // up, right, down, left

    // A Scene with its Lawyer at (320, 240) and the arrow keys 38, 39, 40, 37.
    static std::shared_ptr<Scene> Create();

    virtual ~Scene() = default;

    virtual void Update();
    // Sets alpha blending and draws the Lawyer shifted by (x, y).
    virtual void Draw(std::int32_t x, std::int32_t y);
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace lawyer2d
