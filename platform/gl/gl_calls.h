#pragma once

// The GL header of the platform: desktop OpenGL through SDL's header, or
// WebGL 2 (OpenGL ES 3) in the web build. The calls and enum values this
// room uses are the same in both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <SDL_opengl.h>
#endif
