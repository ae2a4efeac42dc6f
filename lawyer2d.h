#pragma once

// Everything a game uses, in one include: the runtime and its real backend,
// window scaling, wheel, typed text and gamepads, text, streams and files, the picture pile, frame animations, colour
// and style records with the colour picker, and the script engine. Link lawyer2d::toolkit (CMake) or `pkg-config --libs
// lawyer2d`.

#include "actors/animation.h"
#include "actors/delta_time.h"
#include "assets/graphic_pile.h"
#include "assets/load_folder.h"
#include "draw/color.h"
#include "draw/color_bars.h"
#include "draw/draw_style.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/input_devices.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/window.h"
#include "script/script_engine.h"
