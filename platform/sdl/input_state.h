#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace lawyer2d {

// Keys by virtual-key number (1 to 255) as the window's events report them:
// presses not yet taken, and keys held down. The mouse is read from SDL as
// it stands.
class InputState {
public:
    using Hits = std::array<int, 256>;

    InputState();

    // Handles every event waiting in SDL's queue.
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);

    // Presses of the key since it was last asked, and forgets them.
    int TakeHits(int key) {
        const int hits = hits_[key];
        hits_[key] = 0;
        return hits;
    }
    bool IsDown(int key) const { return held_[key] > 0; }

    // The presses not yet taken, to put back what a modal dialog let through.
    const Hits& PendingHits() const { return hits_; }
    void RestoreHits(const Hits& hits) { hits_ = hits; }

    // Button 1 (left), 2 (middle) or 3 (right).
    static bool ButtonDown(int button);
    // The pointer in the window's own pixels: full screen may show the
    // window's width x height pixels stretched over a larger display mode.
    static int PointerX(SDL_Window* window, int width);
    static int PointerY(SDL_Window* window, int height);

private:
    Hits hits_{};
    Hits held_{};
    std::vector<std::uint8_t> heldScancodes_; // scancode -> the virtual key it pressed
};

} // namespace lawyer2d
