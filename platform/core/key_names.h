#pragma once

#include <string>

namespace lawyer2d {

// The names of the key codes of key_codes.h, the constant's name without
// its "kKey": KeyName(37) is "Left", KeyName(65) "A", KeyName(112) "F1",
// KeyName(13) "Enter". "" for a code without a name. (Not included by
// runtime.h: X11's headers have a KeyCode type of their own.)
const std::string& KeyName(int key);

// The code of a key name, whatever its case: KeyCode("Left"), KeyCode("left")
// and KeyCode("LEFT") are 37. "Return" also names 13 and "Esc" 27. 0 for a
// text that names no key.
int KeyCode(const std::string& name);

} // namespace lawyer2d
