#pragma once

#include "../null_backend.h"

// Placeholder until the SDL2 + OpenGL backend lands.
class SdlBackend : public NullBackend {};
