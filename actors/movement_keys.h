#pragma once

#include <cstdint>
#include <vector>

namespace lawyer2d {

// What a Lawyer reads of the Scene that owns it: the table of movement keys.
// The Scene is one; the Lawyer knows it only as this.
class MovementKeys {
public:
    std::vector<std::int32_t> keys; // up, right, down, left

    virtual ~MovementKeys() = default;
};

} // namespace lawyer2d
