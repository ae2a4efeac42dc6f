#pragma once

// Everything a game uses, in one include: the runtime and its real backend,
// window scaling, wheel, typed text and gamepads, picture files, text, streams
// and files, the picture pile, frame animations, colour and style records with
// the colour picker, and the script engine. Link lawyer2d::toolkit (CMake) or
// `pkg-config --libs lawyer2d`.

#include "actors/animation.h"
#include "actors/delta_time.h"
#include "assets/graphic_pile.h"
#include "assets/load_folder.h"
#include "collision/collision.h"
#include "draw/color.h"
#include "draw/color_bars.h"
#include "draw/draw_style.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_pile.h"
#include "platform/core/backend.h"
#include "platform/core/files.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_devices.h"
#include "platform/core/runtime.h"
#include "platform/core/stream.h"
#include "platform/core/window.h"
#include "platform/image/picture_files.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text/text.h"
#include "script/script_engine.h"
#include "text_box/text_box.h"
#include "text_box/text_wrap.h"
