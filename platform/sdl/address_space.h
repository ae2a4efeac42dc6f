#pragma once

#include <string>

namespace lawyer2d {

// Under an address-space limit (RLIMIT_AS) the OpenGL driver can run out of
// room part-way through its start, and a software driver then does not fail
// cleanly: Mesa's llvmpipe frees a pointer it never allocated inside
// glXCreateContext, or its failed start surfaces as an X protocol error that
// ends the process through Xlib's default handler. So the room is checked
// before the driver is touched.
//
// With a limit in force this also makes threads share malloc arenas (each
// thread's own arena reserves 64 MiB of address space, and the driver starts
// a thread per core). Returns why the graphics system cannot start in the
// room that is left ("out of memory: ..."), or "" when it can or there is no
// limit.
std::string GraphicsAddressSpaceShortfall();

} // namespace lawyer2d
