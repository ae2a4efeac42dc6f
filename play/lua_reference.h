#pragma once

#include <string>
#include <vector>

namespace lawyer2d {

// The Lua reference: what a game's script can call. The names come from a
// Lua state as the runner makes it (the toolkit's bindings and the runner's
// own globals registered, the standard libraries left out), so the page
// lists exactly what is registered; the words for each name come from
// kLuaDocs in lua_reference.cpp. `tools/lua_reference` prints the page
// (docs/reference/lua.md); a test checks that the page is current.
std::string LuaReferencePage();

// Names documented in kLuaDocs that no binding registers: stale words.
std::vector<std::string> LuaDocsOfNothing();

// The callbacks the runner calls where the game defines them, in the order
// of a frame, with their arguments.
struct GameCallback {
    const char* name;
    const char* arguments;
    const char* about;
};
const std::vector<GameCallback>& GameCallbacks();

} // namespace lawyer2d
