/*
 * Plays a numbered series of pictures taken from a pile. Create turns the picture names into pile
 * indices once, Update moves the frame position on by the elapsed time, and Draw fetches the
 * picture at that position from the pile. Play and Stop only switch the flag that Update checks,
 * so nothing moves unless Update is called for each frame, while a stopped animation can still be
 * drawn.
 */
#include "animation.h"

#include "delta_time.h"
#include "platform/core/runtime.h"

namespace {

constexpr const char* kNoFramesCause = "the animation has no frames (it was not made by Animation::Create)";

} // namespace

namespace lawyer2d {

std::string Animation::ZeroPad(std::int32_t n) {
    std::string text;
    if (n < 10) text += "0";
    if (n < 100) text += "0";
    return text + std::to_string(n);
}

std::shared_ptr<Animation> Animation::Create(const std::string& name, GraphicPilePtr pile, std::int32_t loop,
                                             float frameTime) {
    auto animation = std::make_shared<Animation>();
    animation->pile = std::move(pile);
    animation->name = name;
    animation->frameTime = frameTime;
    animation->loop = loop;
    if (!animation->pile)
        throw RuntimeError(kMissingAnimationError, "the animation \"" + name + "\" was given no pile");
    // The first missing number ends the series: with name000, name001 and name003 in the pile, two
    // frames are taken.
    for (std::int32_t i = 0;; ++i) {
        const std::int32_t index = animation->pile->IndexOf(name + ZeroPad(i));
        if (index == -1) break;
        animation->frames.push_back(index);
    }
    if (animation->frames.empty())
        throw RuntimeError(kMissingAnimationError, "no picture named \"" + name + ZeroPad(0) + "\" in the pile");
    return animation;
}

void Animation::Update() {
    if (playing != 1) return;
    // An animation that was never given frames (plain construction) has no
    // frame to stand on.
    if (frames.empty()) throw RuntimeError(kMissingAnimationError, kNoFramesCause);
    timer = static_cast<float>(static_cast<double>(timer) + static_cast<double>(deltaTime) * speed);
    if (timer > frameTime) {
        // The time beyond frameTime is dropped and one call advances by at most one frame, so a
        // long deltaTime slows the animation instead of skipping pictures.
        timer = 0.0f;
        ++frame;
    }
    const auto length = static_cast<std::int32_t>(frames.size());
    if (frame >= length) {
        if (loop == 1) {
            frame = 0;
        } else {
            // Steps back onto the last picture, so Draw still has a valid frame once the series
            // has ended.
            frame = length - 1;
            playing = 0;
        }
    }
}

void Animation::Draw(std::int32_t x, std::int32_t y) {
    if (frames.empty() || !pile) throw RuntimeError(kMissingAnimationError, kNoFramesCause);
    if (frame < 0 || frame >= static_cast<std::int32_t>(frames.size()))
        throw RuntimeError("Animation frame out of range!");
    const TImagePtr picture = pile->GetByIndex(frames[static_cast<std::size_t>(frame)]);
    DrawPicture(*picture, static_cast<float>(x), static_cast<float>(y), 0);
}

void Animation::Play() {
    // Play on a running animation leaves its frame alone, so repeated calls do not hold it at the
    // start.
    if (playing != 1) frame = 0;
    playing = 1;
}

void Animation::Stop() {
    if (playing == 1) playing = 0;
}

std::shared_ptr<Animation> Animation::Copy() {
    auto copy = std::make_shared<Animation>();
    copy->pile = pile;
    copy->frames = frames;
    copy->loop = loop;
    return copy;
}

} // namespace lawyer2d
