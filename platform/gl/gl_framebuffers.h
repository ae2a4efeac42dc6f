#pragma once

// Framebuffer objects. WebGL 2 has them; desktop OpenGL reaches them
// through SDL's GL loader (OpenGL 3.0 or ARB_framebuffer_object), looked up
// once a process by HaveFramebuffers with a context current, and every
// other call needs that lookup to have found them.

namespace lawyer2d {

// Whether the driver has framebuffer objects (looked up on the first call).
bool HaveFramebuffers();
// A framebuffer drawing into level 0 of the texture, left bound for reading
// and drawing; 0, with none bound, when the driver cannot draw into it.
unsigned MakeFramebuffer(unsigned texture);
void DeleteFramebuffer(unsigned framebuffer);
// For reading and drawing; 0 is the window's.
void BindFramebuffer(unsigned framebuffer);
void BindDrawFramebuffer(unsigned framebuffer);
// Copies the colour of the read framebuffer's rectangle into the draw
// framebuffer's, unfiltered (GL's corners: x0, y0 inclusive, x1, y1 not).
void BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1);

} // namespace lawyer2d
