#pragma once

#include <lua.hpp>

#include "script/script_engine.h"

namespace lawyer2d {

// Makes the toolkit reachable from the engine's scripts, under the C++ names:
// the runtime's free functions as globals (SetDrawColor(255, 0, 0),
// KeyIsDown(39), DrawPicture(picture, x, y, 0)), LoadFolder and
// LoadFolderResized, DrawColorBars and the pickers, the text functions
// (LoadFont, DrawText, TextWidth, LineHeight), and
// each class as a global table of its type functions and methods
// (GraphicPile.Create(), pile:GetByName(name), Animation.Create(...),
// anim:Update(), anim.frame). Objects cross as userdata sharing ownership
// with the toolkit; fields are read and written through metatables.
//
// A wrong argument is Lua's argument error; a toolkit failure inside a
// binding is a Lua error whose value is the toolkit's exact message, which a
// script can catch with pcall. Bindings use the Lua state they are handed.
//
// Returns false, with the engine's lastError set, when Lua cannot register
// them (out of memory) or the engine is not started.
bool RegisterToolkit(ScriptEngine& engine);

// The same on a bare state, as a lua_CFunction to be called protected.
int OpenToolkit(lua_State* state);

} // namespace lawyer2d

namespace lawyer2d::bindings {
// One per part of the toolkit; each registers its globals.
void OpenRuntime(lua_State* state);
void OpenPixels(lua_State* state);
void OpenAssets(lua_State* state);
void OpenAnimation(lua_State* state);
void OpenDrawing(lua_State* state);
void OpenText(lua_State* state);
void OpenAudio(lua_State* state);
void OpenWindowInput(lua_State* state);
void OpenTransform(lua_State* state);
void OpenSheets(lua_State* state);
void OpenShapes(lua_State* state);
void OpenCollision(lua_State* state);
void OpenCanvases(lua_State* state);
} // namespace lawyer2d::bindings
