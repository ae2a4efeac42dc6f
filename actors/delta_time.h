#pragma once

// The program-wide deltaTime that animations and movement read: the seconds
// of the frame in progress, written by the frame clock of the platform core.
#include "platform/core/frame_clock.h"
