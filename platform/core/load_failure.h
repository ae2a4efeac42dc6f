#pragma once

#include <string>

// The record behind LastLoadFailure() (runtime.h): the loaders that answer
// nullptr or an empty result (pictures, pixels, fonts) write why here, on the
// thread that called them, and clear it when they succeed.
namespace lawyer2d {

void SetLoadFailure(std::string cause);
inline void ClearLoadFailure() { SetLoadFailure({}); }

} // namespace lawyer2d
