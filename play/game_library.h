#pragma once

#include <string>

#include <lua.hpp>

namespace lawyer2d {

// The globals the game runner gives a game beside the toolkit's:
//   require(name)  a module of the game's own: "levels" is levels.lua and
//                  "ui.menu" ui/menu.lua, in the game folder (the working
//                  directory) and nowhere else; no C modules. Each module
//                  runs once per start of the game, its result kept (true
//                  when it returns nothing) and handed to every later require.
//   SaveFolder()   the game's save folder (play/save_folder.h), ending in "/",
//                  made on first use; Lua's io reads and writes there.
// `game` names the save folder. Registered on a fresh state, as a
// lua_CFunction called protected with `game` as light userdata at 1.
int OpenGameLibrary(lua_State* state);

} // namespace lawyer2d
