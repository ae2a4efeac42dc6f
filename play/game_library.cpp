/*
 * Gives a Lua state the globals require and SaveFolder. A required name is checked for form,
 * turned into a path, checked to lie in the working directory, then loaded and run; the result
 * goes into a registry table that answers later calls. OpenGameLibrary makes that table, so it
 * must run before any require.
 */
#include "play/game_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "bindings/lua_objects.h"
#include "play/save_folder.h"

namespace lawyer2d {

namespace {

// Registry key of the table of modules loaded (or loading) in this state.
const char kModulesKey = 0;

// Letters, digits and _ in parts between single dots.
bool IsModuleName(const std::string& name) {
    // True at the start and after a dot, so an empty part is refused: "ui..menu" fails at its
    // second dot, "ui." and "" at the final return.
    bool partStart = true;
    for (const char c : name) {
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            partStart = false;
        } else {
            return false;
        }
    }
    return !partStart;
}

// Whether `path` (relative to the working directory) resolves inside it,
// links followed: a module may not lead out of the game folder.
bool InsideGameFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(".", error);
    if (error) return false;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error) return false;
    // Compares whole path components, so /games/ab does not count as inside /games/a. A missing
    // file never gets here, as canonical fails on it.
    const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

int Require(lua_State* state) {
    const std::string name = bindings::ArgText(state, 1);
    lua_settop(state, 1);
    if (!IsModuleName(name))
        return luaL_error(state, "module '%s' is not a name of the game's own (letters, digits and _ between dots)",
                          name.c_str());
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kModulesKey); // 2: the modules
    if (lua_getfield(state, 2, name.c_str()) != LUA_TNIL) { // 3
        if (lua_islightuserdata(state, 3)) return luaL_error(state, "module '%s' requires itself", name.c_str());
        return 1;
    }
    std::string path = name;
    for (char& c : path)
        if (c == '.') c = '/';
    path += ".lua";
    if (!InsideGameFolder(path))
        return luaL_error(state, "module '%s' not found: no file %s in the game folder", name.c_str(), path.c_str());
    // The key's address marks the module as loading: a require of it from its own chunk, directly
    // or through another module, finds the mark and raises an error instead of recursing.
    lua_pushlightuserdata(state, const_cast<char*>(&kModulesKey)); // loading
    lua_setfield(state, 2, name.c_str());
    if (luaL_loadfilex(state, path.c_str(), "t") != LUA_OK) {
        // Clears the mark so that a later require tries the file again; lua_setfield pops the nil,
        // leaving the load's message on top for lua_error.
        lua_pushnil(state);
        lua_setfield(state, 2, name.c_str());
        return lua_error(state);
    }
    lua_pushvalue(state, 1);
    lua_pushstring(state, path.c_str());
    lua_call(state, 2, 1);
    // Storing nil would leave no entry, and the next require would run the module again; false is
    // kept as it is.
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_pushboolean(state, 1);
    }
    lua_pushvalue(state, -1);
    lua_setfield(state, 2, name.c_str());
    return 1;
}

int SaveFolderLua(lua_State* state) {
    const std::string folder = SaveFolder(lua_tostring(state, lua_upvalueindex(1)));
    lua_pushlstring(state, folder.data(), folder.size());
    return 1;
}

} // namespace

int OpenGameLibrary(lua_State* state) {
    const char* game = static_cast<const char*>(lua_touserdata(state, 1));
    lua_newtable(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kModulesKey);
    lua_pushcfunction(state, bindings::Guarded<Require>);
    lua_setglobal(state, "require");
    // Lua copies the string, so `game` need not outlive this call.
    lua_pushstring(state, game);
    lua_pushcclosure(state, bindings::Guarded<SaveFolderLua>, 1);
    lua_setglobal(state, "SaveFolder");
    return 0;
}

} // namespace lawyer2d
