#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/graphic_pile.h"

namespace lawyer2d {

// A numbered series of pictures in a pile ("Run Up000", "Run Up001", ...),
// played at a fixed time per frame, advanced by the frame loop's deltaTime.
class Animation {
public:
    GraphicPilePtr pile;
    std::string name;
    std::int32_t frame = 0;
    std::int32_t playing = 0; // 1 while playing
    float speed = 1.0f;
    std::int32_t loop = 0; // 1: start again after the last frame
    float frameTime = 1.0f / 30.0f;
    float timer = 0.0f;
    std::vector<std::int32_t> frames; // indices into pile, in playing order

    // A stopped animation at frame 0 over the pictures name000, name001, ...
    // found in the pile without a gap; raises "Missing animation graphics!"
    // when there is not even name000.
    static std::shared_ptr<Animation> Create(const std::string& name, GraphicPilePtr pile, std::int32_t loop,
                                             float frameTime);

    virtual ~Animation() = default;

    virtual void Update();
    virtual void Draw(std::int32_t x, std::int32_t y);
    virtual void Play();
    virtual void Stop();
    // A stopped animation on the same pile with the same frames and loop; everything else at its default.
    virtual std::shared_ptr<Animation> Copy();

    // The decimal text of n, with leading zeros to three characters.
    static std::string ZeroPad(std::int32_t n);
};

using AnimationPtr = std::shared_ptr<Animation>;

inline constexpr const char* kMissingAnimationError = "Missing animation graphics!";

} // namespace lawyer2d
