#pragma once

#include <cstdint>

namespace lawyer2d {

// The virtual-key number of an SDL key code (SDL_Keycode); 0 for keys
// without one. Letters and digits are their upper-case characters.
int VirtualKey(std::int32_t keycode);

} // namespace lawyer2d
