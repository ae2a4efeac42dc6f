/*
 * Turns SDL's event queue into two tables indexed by virtual key: presses waiting to be taken, and
 * how many physical keys hold each one down. A third table remembers which virtual key each
 * scancode pressed, so that a release undoes its own press. The pointer does not go through these
 * tables; it is read from SDL's own mouse state.
 */
#include "input_state.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "key_map.h"

namespace lawyer2d {

namespace {

// A pointer coordinate in the window's pixels when it is shown stretched.
int Unstretched(int shownPosition, int shownSize, int size) {
    // A 640-pixel window shown 1280 wide turns position 333 into 166. A shown size of 0, as when
    // there is no window, leaves the position alone.
    if (shownSize > 0 && shownSize != size)
        return static_cast<int>(std::floor(static_cast<double>(shownPosition) * size / shownSize));
    return shownPosition;
}

} // namespace

InputState::InputState() : heldScancodes_(SDL_NUM_SCANCODES, 0) {}

void InputState::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void InputState::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        const int key = VirtualKey(event.key.keysym.sym);
        const int scancode = event.key.keysym.scancode;
        // Auto-repeat is dropped, so holding a key down counts as one press.
        if (key == 0 || event.key.repeat) break;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) {
            if (heldScancodes_[scancode]) break; // already down
            heldScancodes_[scancode] = static_cast<std::uint8_t>(key);
        }
        if (hits_[key] < INT_MAX) ++hits_[key];
        // This is a count and not a flag: with both Shift keys down it is 2, and releasing one
        // leaves Shift held.
        ++held_[key];
        break;
    }
    case SDL_KEYUP: {
        const int scancode = event.key.keysym.scancode;
        // Release the key that this scancode pressed, even if the layout changed since.
        int key = 0;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) {
            key = heldScancodes_[scancode];
            heldScancodes_[scancode] = 0;
        } else {
            key = VirtualKey(event.key.keysym.sym);
        }
        if (key != 0 && held_[key] > 0) --held_[key];
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // The window's close button asks the same question as Escape.
            if (hits_[27] < INT_MAX) ++hits_[27];
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The releases may go to another window, so every key is let go here. Presses not yet
            // taken stay in hits_.
            held_.fill(0);
            std::fill(heldScancodes_.begin(), heldScancodes_.end(), 0);
        }
        break;
    default:
        // SDL_QUIT alone is ignored: signals end the program themselves.
        break;
    }
}

bool InputState::ButtonDown(int button) {
    // The table is indexed by button - 1, so button must be 1 to 3.
    static constexpr Uint32 masks[] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK, SDL_BUTTON_RMASK};
    return (SDL_GetMouseState(nullptr, nullptr) & masks[button - 1]) != 0;
}

int InputState::PointerX(SDL_Window* window, int width) {
    int x = 0, shownWidth = 0;
    SDL_GetMouseState(&x, nullptr);
    if (window) SDL_GetWindowSize(window, &shownWidth, nullptr);
    return Unstretched(x, shownWidth, width);
}

int InputState::PointerY(SDL_Window* window, int height) {
    int y = 0, shownHeight = 0;
    SDL_GetMouseState(nullptr, &y);
    if (window) SDL_GetWindowSize(window, nullptr, &shownHeight);
    return Unstretched(y, shownHeight, height);
}

} // namespace lawyer2d
