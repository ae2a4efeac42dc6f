// The window beyond OpenGraphics, the mouse wheel, typed text and gamepads
// as Lua globals under their C++ names. Yes-or-no answers are booleans;
// gamepad buttons and axes are given by name ("a", "leftx") or number.
#include <string>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/input_devices.h"
#include "platform/core/window.h"

namespace lawyer2d::bindings {

namespace {

// SetWindowOptions{resizable = true, scale = "whole", minWidth = 320,
// minHeight = 240}: the fields given change, the others stay.
int SetWindowOptionsLua(lua_State* s) {
    // Works on a copy of the current options and hands it over once at the end, so an error in a
    // later field leaves the window as it was, even if the earlier fields were good.
    luaL_checktype(s, 1, LUA_TTABLE);
    WindowOptions options = CurrentWindowOptions();
    // A field set to false is not nil and so does turn resizing off. Other values follow Lua's
    // truth, where 0 is true. lua_getfield pushes a value even for a missing field, so the pop
    // below is needed in either case.
    if (lua_getfield(s, 1, "resizable") != LUA_TNIL) options.resizable = lua_toboolean(s, -1) != 0;
    lua_pop(s, 1);
    if (lua_getfield(s, 1, "scale") != LUA_TNIL) {
        // lua_tostring gives null for a table or a boolean, so that is tested before the name is
        // looked up.
        const char* name = lua_tostring(s, -1);
        if (!name || !ScaleModeFromName(name, options.scale))
            return luaL_error(s, "scale must be \"fit\", \"whole\" or \"none\"");
    }
    lua_pop(s, 1);
    // Index -1 is the value lua_getfield has just pushed, so it is read before the pop.
    if (lua_getfield(s, 1, "minWidth") != LUA_TNIL) options.minWidth = ArgInt(s, -1);
    lua_pop(s, 1);
    if (lua_getfield(s, 1, "minHeight") != LUA_TNIL) options.minHeight = ArgInt(s, -1);
    lua_pop(s, 1);
    SetWindowOptions(options);
    return 0;
}

int SetFullScreenLua(lua_State* s) {
    SetFullScreen(ArgFlag(s, 1));
    return 0;
}

// Wraps a query without arguments, named as the template argument, as a Lua function that returns
// a boolean. IntegerLua does the same for queries that return int.
template <bool (*Query)()>
int BooleanLua(lua_State* s) {
    lua_pushboolean(s, Query() ? 1 : 0);
    return 1;
}

template <int (*Query)()>
int IntegerLua(lua_State* s) {
    lua_pushinteger(s, Query());
    return 1;
}

// Pushed with its length, so the text does not depend on a closing zero byte.
int TypedTextLua(lua_State* s) {
    const std::string text = TypedText();
    lua_pushlstring(s, text.data(), text.size());
    return 1;
}

int StartTextInputLua(lua_State*) {
    StartTextInput();
    return 0;
}

int StopTextInputLua(lua_State*) {
    StopTextInput();
    return 0;
}

int SetMouseVisibleLua(lua_State* s) {
    SetMouseVisible(ArgFlag(s, 1));
    return 0;
}

// A button or axis: its name, or its number.
int PadPart(lua_State* s, int index, int (*code)(const std::string&), const char* what) {
    // A string is taken as a name even if it holds digits: "0" is looked up, while the number 0
    // goes to ArgInt. The lookup answers below 0 for an unknown name, so 0 is a valid code here,
    // unlike in ArgKey.
    if (lua_type(s, index) == LUA_TSTRING) {
        const int found = code(lua_tostring(s, index));
        if (found < 0) luaL_argerror(s, index, (std::string("no gamepad ") + what + " of that name").c_str());
        return found;
    }
    return ArgInt(s, index);
}
// Button and Axis tie PadPart to the right lookup and to the word its error message uses, so the
// two sets of names can't be mixed up by a caller.
int Button(lua_State* s, int index) { return PadPart(s, index, GamepadButtonCode, "button"); }
int Axis(lua_State* s, int index) { return PadPart(s, index, GamepadAxisCode, "axis"); }

int GamepadConnectedLua(lua_State* s) {
    lua_pushboolean(s, GamepadConnected(ArgInt(s, 1)));
    return 1;
}

int GamepadNameLua(lua_State* s) {
    const std::string name = GamepadName(ArgInt(s, 1));
    lua_pushlstring(s, name.data(), name.size());
    return 1;
}

int GamepadButtonDownLua(lua_State* s) {
    // The pad number is read in its own statement so that it is checked before the button; the hit
    // and axis bindings below do the same.
    const int pad = ArgInt(s, 1);
    lua_pushboolean(s, GamepadButtonDown(pad, Button(s, 2)));
    return 1;
}

int GamepadButtonHitLua(lua_State* s) {
    const int pad = ArgInt(s, 1);
    // Pushed as a number, not a boolean as in GamepadButtonDownLua; a script must compare it with
    // 0, which Lua counts as true.
    lua_pushinteger(s, GamepadButtonHit(pad, Button(s, 2)));
    return 1;
}

int GamepadAxisLua(lua_State* s) {
    const int pad = ArgInt(s, 1);
    PushNumber(s, GamepadAxis(pad, Axis(s, 2)));
    return 1;
}

int SetGamepadDeadZoneLua(lua_State* s) {
    SetGamepadDeadZone(ArgFloat(s, 1));
    return 0;
}

int GamepadRumbleLua(lua_State* s) {
    // The toolkit's answer goes back to the script as a boolean, so a script can tell whether the
    // call took effect.
    lua_pushboolean(s, GamepadRumble(ArgInt(s, 1), ArgFloat(s, 2), ArgFloat(s, 3), ArgInt(s, 4)));
    return 1;
}

// Every entry is wrapped in Guarded, as the functions above call the toolkit directly.
const luaL_Reg kFunctions[] = {
    {"SetWindowOptions", Guarded<SetWindowOptionsLua>},
    {"SetFullScreen", Guarded<SetFullScreenLua>},
    {"IsFullScreen", Guarded<BooleanLua<IsFullScreen>>},
    {"HasFocus", Guarded<BooleanLua<HasFocus>>},
    {"GraphicsWidth", Guarded<IntegerLua<GraphicsWidth>>},
    {"GraphicsHeight", Guarded<IntegerLua<GraphicsHeight>>},
    {"WindowWidth", Guarded<IntegerLua<WindowWidth>>},
    {"WindowHeight", Guarded<IntegerLua<WindowHeight>>},
    {"DrawableWidth", Guarded<IntegerLua<DrawableWidth>>},
    {"DrawableHeight", Guarded<IntegerLua<DrawableHeight>>},
    {"DesktopWidth", Guarded<IntegerLua<DesktopWidth>>},
    {"DesktopHeight", Guarded<IntegerLua<DesktopHeight>>},
    {"MouseWheelX", Guarded<IntegerLua<MouseWheelX>>},
    {"MouseWheelY", Guarded<IntegerLua<MouseWheelY>>},
    {"TypedText", Guarded<TypedTextLua>},
    {"StartTextInput", Guarded<StartTextInputLua>},
    {"StopTextInput", Guarded<StopTextInputLua>},
    {"SetMouseVisible", Guarded<SetMouseVisibleLua>},
    {"IsMouseVisible", Guarded<BooleanLua<IsMouseVisible>>},
    {"GamepadCount", Guarded<IntegerLua<GamepadCount>>},
    {"GamepadConnected", Guarded<GamepadConnectedLua>},
    {"GamepadName", Guarded<GamepadNameLua>},
    {"GamepadButtonDown", Guarded<GamepadButtonDownLua>},
    {"GamepadButtonHit", Guarded<GamepadButtonHitLua>},
    {"GamepadAxis", Guarded<GamepadAxisLua>},
    {"SetGamepadDeadZone", Guarded<SetGamepadDeadZoneLua>},
    {"GamepadRumble", Guarded<GamepadRumbleLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenWindowInput(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
