/*
 * Turns each frame's pad samples into input events and state that can be polled. Update compares
 * each standard sample with the copy kept from the call before, queues the differences and keeps
 * the new sample, so the queries answer as of the last Update. A pad's number is its slot's
 * position plus one, so slots are emptied and reused but never erased.
 */
#include "sampled_gamepads.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace lawyer2d {

void SampledGamepads::Update(const std::vector<Sample>& samples, InputEventQueue& events) {
    // Index and id must both match, so another controller at the same index counts as a removal
    // and then an addition.
    const auto sampled = [&samples](const Pad& pad) {
        return std::find_if(samples.begin(), samples.end(), [&pad](const Sample& sample) {
            return sample.standard && sample.index == pad.last.index && sample.id == pad.last.id;
        });
    };
    // Removals come first, so that a slot freed here can be taken below in the same call.
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        Pad& pad = pads_[i];
        if (!pad.connected || sampled(pad) != samples.end()) continue;
        // This also drops presses not yet taken, which the next pad with this number must not
        // inherit.
        pad = Pad{};
        events.Push({.kind = TEventKind::kGamepadRemoved, .pad = static_cast<int>(i) + 1});
    }
    for (const Sample& sample : samples) {
        if (!sample.standard) continue;
        auto slot = std::find_if(pads_.begin(), pads_.end(), [&sample](const Pad& pad) {
            return pad.connected && pad.last.index == sample.index && pad.last.id == sample.id;
        });
        const bool added = slot == pads_.end();
        if (added) {
            slot = std::find_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return !pad.connected; });
            if (slot == pads_.end()) slot = pads_.insert(pads_.end(), Pad{});
            *slot = Pad{true, Sample{sample.index, sample.id, true, {}, {}}, {}};
            events.Push({.kind = TEventKind::kGamepadAdded, .pad = static_cast<int>(slot - pads_.begin()) + 1});
        }
        const int number = static_cast<int>(slot - pads_.begin()) + 1;
        // A new slot starts with all buttons up, so one already held when its pad appears is
        // reported as pressed, after the added event.
        for (int button = 0; button < kPadButtonCount; ++button) {
            const auto b = static_cast<std::size_t>(button);
            if (sample.buttons[b] == slot->last.buttons[b]) continue;
            if (sample.buttons[b] && slot->hits[b] < INT_MAX) ++slot->hits[b];
            events.Push({.kind = sample.buttons[b] ? TEventKind::kGamepadPressed : TEventKind::kGamepadReleased,
                         .button = button,
                         .pad = number});
        }
        slot->last = sample;
    }
}

const SampledGamepads::Pad* SampledGamepads::Find(int pad) const {
    if (pad < 1 || pad > static_cast<int>(pads_.size())) return nullptr;
    const Pad& found = pads_[static_cast<std::size_t>(pad - 1)];
    return found.connected ? &found : nullptr;
}

int SampledGamepads::Count() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.connected; }));
}

std::string SampledGamepads::Name(int pad) const {
    const Pad* found = Find(pad);
    return found ? found->last.id : std::string();
}

int SampledGamepads::BrowserIndex(int pad) const {
    const Pad* found = Find(pad);
    return found ? found->last.index : -1;
}

bool SampledGamepads::ButtonDown(int pad, int button) const {
    const Pad* found = Find(pad);
    return found && found->last.buttons[static_cast<std::size_t>(button)];
}

int SampledGamepads::TakeHits(int pad, int button) {
    const Pad* found = Find(pad);
    if (!found) return 0;
    // Find's result is const, so the count is reached through pads_ again, with the number already
    // checked.
    return std::exchange(pads_[static_cast<std::size_t>(pad - 1)].hits[static_cast<std::size_t>(button)], 0);
}

float SampledGamepads::Axis(int pad, int axis) const {
    const Pad* found = Find(pad);
    if (!found) return 0.0f;
    const float raw = found->last.axes[static_cast<std::size_t>(axis)];
    // NaN would pass through clamp and fail the dead zone test below.
    const float value = std::isnan(raw) ? 0.0f : std::clamp(raw, -1.0f, 1.0f);
    const float size = std::fabs(value);
    // With a zone of 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5. A zone of 1
    // returns here, before the division by zero.
    if (size <= deadZone_) return 0.0f;
    // What lies beyond the dead zone spreads over the whole range, as on the desktop.
    return std::copysign(std::min((size - deadZone_) / (1.0f - deadZone_), 1.0f), value);
}

} // namespace lawyer2d
