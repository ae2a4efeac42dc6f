// The runtime's free functions as Lua globals of the same names, taking the
// same arguments: window and frame, drawing state and primitives, pictures,
// clock, keys, mouse, the dialog, trigonometry, and the file helpers.
#include <string>
#include <vector>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/files.h"
#include "platform/core/key_names.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"

namespace lawyer2d::bindings {

namespace {

// The arguments are read inside the call, where C++ leaves the order open, so with two bad ones
// either may be the one Lua's error names. Bindings that read into locals first, such as
// DrawRectangleLua, check from left to right.
int OpenGraphicsLua(lua_State* s) {
    OpenGraphics(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4));
    return 0;
}
int SetWindowTitleLua(lua_State* s) {
    SetWindowTitle(ArgText(s, 1));
    return 0;
}
int PresentFrameLua(lua_State*) {
    PresentFrame();
    return 0;
}
int ClearFrameLua(lua_State*) {
    ClearFrame();
    return 0;
}
int SetClearColorLua(lua_State* s) {
    SetClearColor(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3));
    return 0;
}
// Called many times a frame: the arguments are read before GuardedCall.
int SetDrawColorLua(lua_State* s) {
    const int r = ArgInt(s, 1), g = ArgInt(s, 2), b = ArgInt(s, 3);
    GuardedCall(s, [&] { SetDrawColor(r, g, b); });
    return 0;
}
int SetBlendModeLua(lua_State* s) {
    SetBlendMode(ArgInt(s, 1));
    return 0;
}
int SetDrawAlphaLua(lua_State* s) {
    // Alpha is read into a local so that the lambda holds just the toolkit call, which is the part
    // GuardedCall covers.
    const float alpha = ArgFloat(s, 1);
    GuardedCall(s, [&] { SetDrawAlpha(alpha); });
    return 0;
}
int SetLineWidthLua(lua_State* s) {
    SetLineWidth(ArgFloat(s, 1));
    return 0;
}
int SetLineSmoothLua(lua_State* s) {
    SetLineSmooth(ArgFlag(s, 1));
    return 0;
}
int DrawRectangleLua(lua_State* s) {
    const float x = ArgFloat(s, 1), y = ArgFloat(s, 2), width = ArgFloat(s, 3), height = ArgFloat(s, 4);
    GuardedCall(s, [&] { DrawRectangle(x, y, width, height); });
    return 0;
}
int DrawLineSegmentLua(lua_State* s) {
    // The fifth argument may be left out and then counts as 0; the four coordinates come first and
    // are floats.
    DrawLineSegment(ArgFloat(s, 1), ArgFloat(s, 2), ArgFloat(s, 3), ArgFloat(s, 4), OptInt(s, 5, 0));
    return 0;
}
// DrawPicture(picture, x, y [, frame [, degrees [, sx [, sy]]]]): given
// more than four arguments, the picture's own turn and scale (sy as sx when
// left out). Called many times a frame, with TImage's metatable as upvalue 1.
int DrawPictureLua(lua_State* s) {
    // The upvalue exists because OpenRuntime registers this function through kPictureFunctions;
    // listed in kFunctions, it would have no metatable at upvalue 1 to check the picture against.
    const TImagePtr& picture = CheckObjectLike<TImage>(s, 1, lua_upvalueindex(1));
    const float x = ArgFloat(s, 2), y = ArgFloat(s, 3);
    const int frame = OptInt(s, 4, 0);
    // The number of arguments decides, not their values: an explicit nil in fifth place makes the
    // count 5 and takes the longer call below.
    if (lua_gettop(s) <= 4) {
        GuardedCall(s, [&] { DrawPicture(*picture, x, y, frame); });
        return 0;
    }
    // The declarators run in order, so sx is known when it serves as the default for sy: a sixth
    // argument of 2 with no seventh gives 2 for both.
    const float degrees = OptFloat(s, 5, 0.0f), sx = OptFloat(s, 6, 1.0f), sy = OptFloat(s, 7, sx);
    GuardedCall(s, [&] { DrawPicture(*picture, x, y, frame, degrees, sx, sy); });
    return 0;
}
int DrawPictureRectLua(lua_State* s) {
    const TImagePtr& picture = CheckObjectLike<TImage>(s, 1, lua_upvalueindex(1));
    const float x = ArgFloat(s, 2), y = ArgFloat(s, 3);
    // Here sx and sy are integers that go with sw and sh, unlike the float scales of the same
    // names in DrawPictureLua.
    const int sx = ArgInt(s, 4), sy = ArgInt(s, 5), sw = ArgInt(s, 6), sh = ArgInt(s, 7);
    GuardedCall(s, [&] { DrawPictureRect(*picture, x, y, sx, sy, sw, sh); });
    return 0;
}

// Tells the two kinds of source apart by type: a TPixmap userdata is tried first, then text. The
// flags are read before either, so a bad second argument is reported ahead of a bad first one. The
// result goes through PushLoaded, as a font's does in LoadFontLua.
int LoadPictureLua(lua_State* s) {
    const int flags = OptInt(s, 2, kPictureDefaults);
    if (auto* pixels = TestObject<TPixmap>(s, 1)) {
        // TestObject gives a pointer to the shared pointer in the userdata, so there are two
        // things to test: the outer one says whether this is a TPixmap, the inner one whether it
        // still holds pixels. luaL_argerror does not return, so the double dereference below is
        // reached just with both set.
        if (!*pixels) luaL_argerror(s, 1, "object already collected");
        return PushLoaded(s, LoadPicture(**pixels, flags));
    }
    // Numbers pass too, since Lua turns them into text. Checking here rather than leaving it to
    // ArgText lets the error name both kinds of argument that are accepted.
    if (lua_type(s, 1) != LUA_TSTRING && lua_type(s, 1) != LUA_TNUMBER) luaL_typeerror(s, 1, "text or TPixmap");
    return PushLoaded(s, LoadPicture(ArgText(s, 1), flags));
}
// Works on the TImage the userdata shares, not on a copy, so whoever else holds that picture sees
// the change. Nothing is returned to the script.
int CentreHandleLua(lua_State* s) {
    CentreHandle(*CheckObject<TImage>(s, 1));
    return 0;
}

int MillisecondsLua(lua_State* s) {
    lua_pushinteger(s, Milliseconds());
    return 1;
}
// A key given as its code (37) or its name in any case ("Left", "left").
int ArgKey(lua_State* s, int index) {
    // lua_type is used because lua_isstring is also true for numbers and would send the code 37 to
    // the name lookup. In turn the string "37" is looked up as a name and not read as a code.
    if (lua_type(s, index) != LUA_TSTRING) return ArgInt(s, index);
    const int code = KeyCode(lua_tostring(s, index));
    // KeyCode answers 0 for a name it does not know, so 0 can't be used as the code of a named
    // key.
    if (code == 0) luaL_argerror(s, index, lua_pushfstring(s, "no key is named '%s'", lua_tostring(s, index)));
    return code;
}

// The answer is pushed as a number, and 0 counts as true in Lua, so a script has to compare it
// with 0 rather than test it bare.
int KeyWasHitLua(lua_State* s) {
    lua_pushinteger(s, KeyWasHit(ArgKey(s, 1)));
    return 1;
}
int KeyIsDownLua(lua_State* s) {
    // The comparison makes a real boolean; pushing the integer would make a key that is up look
    // pressed, as 0 is true in Lua.
    lua_pushboolean(s, KeyIsDown(ArgKey(s, 1)) != 0);
    return 1;
}
int KeyNameLua(lua_State* s) {
    const std::string& name = KeyName(ArgInt(s, 1));
    lua_pushlstring(s, name.data(), name.size());
    return 1;
}
int KeyCodeLua(lua_State* s) {
    // An unknown name gives the script 0 here, where ArgKey raises an argument error for it.
    lua_pushinteger(s, KeyCode(ArgText(s, 1)));
    return 1;
}
int MouseDownLua(lua_State* s) {
    lua_pushboolean(s, MouseDown(ArgInt(s, 1)) != 0);
    return 1;
}
int QuitLua(lua_State*) {
    Quit();
    return 0;
}
// The message and the cause of the last toolkit failure raised into a
// script on this thread; nil when there was none.
int LastFailureLua(lua_State* s) {
    const ToolkitFailure& failure = LastToolkitFailure();
    // An empty message is the mark for no failure, and the script then gets a single nil.
    // Otherwise it gets two strings, and the cause may be an empty one.
    if (failure.message.empty()) {
        lua_pushnil(s);
        return 1;
    }
    lua_pushlstring(s, failure.message.data(), failure.message.size());
    lua_pushlstring(s, failure.cause.data(), failure.cause.size());
    return 2;
}
int MousePosXLua(lua_State* s) {
    lua_pushinteger(s, MousePosX());
    return 1;
}
int MousePosYLua(lua_State* s) {
    lua_pushinteger(s, MousePosY());
    return 1;
}
int ConfirmDialogLua(lua_State* s) {
    // Reading the text in its own statement puts its check ahead of the one for the optional
    // second argument.
    const std::string text = ArgText(s, 1);
    lua_pushboolean(s, ConfirmDialog(text, OptInt(s, 2, 0)) != 0);
    return 1;
}
// Takes the argument as a full lua_Number, not through ArgFloat, so it is not narrowed to float on
// the way in. CosDegreesLua does the same.
int SinDegreesLua(lua_State* s) {
    lua_pushnumber(s, SinDegrees(luaL_checknumber(s, 1)));
    return 1;
}
int CosDegreesLua(lua_State* s) {
    lua_pushnumber(s, CosDegrees(luaL_checknumber(s, 1)));
    return 1;
}

// ListFolder(path, skipDots): the names as a Lua array (1-based).
int ListFolderLua(lua_State* s) {
    PushTexts(s, ListFolder(ArgText(s, 1), OptInt(s, 2, 0)));
    return 1;
}
int BareFileNameLua(lua_State* s) {
    const std::string name = BareFileName(ArgText(s, 1));
    lua_pushlstring(s, name.data(), name.size());
    return 1;
}
int PrintLineLua(lua_State* s) {
    PrintLine(ArgText(s, 1));
    return 0;
}
int ExecutableFolderLua(lua_State* s) {
    const std::string folder = ExecutableFolder();
    lua_pushlstring(s, folder.data(), folder.size());
    return 1;
}

// Each row is a name, a reader and a writer. A reader pushes one value; a writer finds the new
// value at index 3, after the object and the key, as Lua's __newindex passes them. The size fields
// have no writer, so just the handle can be set from a script.
const Field<TImage> kImageFields[] = {
    {"width", [](lua_State* s, TImage& p) { lua_pushinteger(s, p.width); }, nullptr},
    {"height", [](lua_State* s, TImage& p) { lua_pushinteger(s, p.height); }, nullptr},
    {"handleX", [](lua_State* s, TImage& p) { PushNumber(s, p.handleX); },
     [](lua_State* s, TImage& p) { p.handleX = ArgFloat(s, 3); }},
    {"handleY", [](lua_State* s, TImage& p) { PushNumber(s, p.handleY); },
     [](lua_State* s, TImage& p) { p.handleY = ArgFloat(s, 3); }},
};

// TImage has fields but no methods, so its list is nothing but the closing null pair.
const luaL_Reg kNoMethods[] = {{nullptr, nullptr}};

// The picture drawing calls, whose upvalue is TImage's metatable.
const luaL_Reg kPictureFunctions[] = {
    {"DrawPicture", DrawPictureLua},
    {"DrawPictureRect", DrawPictureRectLua},
    {nullptr, nullptr},
};

// Functions listed without Guarded are those that call GuardedCall themselves. A new binding that
// calls the toolkit directly needs the wrapper here, so that a toolkit failure reaches the script
// as a Lua error.
const luaL_Reg kFunctions[] = {
    {"OpenGraphics", Guarded<OpenGraphicsLua>},
    {"SetWindowTitle", Guarded<SetWindowTitleLua>},
    {"PresentFrame", Guarded<PresentFrameLua>},
    {"ClearFrame", Guarded<ClearFrameLua>},
    {"SetClearColor", Guarded<SetClearColorLua>},
    {"SetDrawColor", SetDrawColorLua},
    {"SetBlendMode", Guarded<SetBlendModeLua>},
    {"SetDrawAlpha", SetDrawAlphaLua},
    {"SetLineWidth", Guarded<SetLineWidthLua>},
    {"SetLineSmooth", Guarded<SetLineSmoothLua>},
    {"DrawRectangle", DrawRectangleLua},
    {"DrawLineSegment", Guarded<DrawLineSegmentLua>},
    {"LoadPicture", Guarded<LoadPictureLua>},
    {"CentreHandle", Guarded<CentreHandleLua>},
    {"Milliseconds", Guarded<MillisecondsLua>},
    {"KeyWasHit", Guarded<KeyWasHitLua>},
    {"KeyIsDown", Guarded<KeyIsDownLua>},
    {"KeyName", Guarded<KeyNameLua>},
    {"KeyCode", Guarded<KeyCodeLua>},
    {"MouseDown", Guarded<MouseDownLua>},
    {"MousePosX", Guarded<MousePosXLua>},
    {"MousePosY", Guarded<MousePosYLua>},
    {"ConfirmDialog", Guarded<ConfirmDialogLua>},
    {"SinDegrees", Guarded<SinDegreesLua>},
    {"CosDegrees", Guarded<CosDegreesLua>},
    {"ListFolder", Guarded<ListFolderLua>},
    {"BareFileName", Guarded<BareFileNameLua>},
    {"PrintLine", Guarded<PrintLineLua>},
    {"ExecutableFolder", Guarded<ExecutableFolderLua>},
    {"Quit", Guarded<QuitLua>},
    {"LastFailure", Guarded<LastFailureLua>},
    {nullptr, nullptr},
};

} // namespace

// NewClass has to come first: the metatable fetched below by TImage's name is the one it sets up,
// and the drawing calls get it as their upvalue.
void OpenRuntime(lua_State* state) {
    NewClass<TImage>(state, kNoMethods, kImageFields, std::size(kImageFields));
    lua_setglobal(state, "TImage");
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    luaL_getmetatable(state, LuaName<TImage>::value);
    // The 1 makes luaL_setfuncs share the metatable on top of the stack with each function as an
    // upvalue and then pop it, so just the globals table is left for lua_pop.
    luaL_setfuncs(state, kPictureFunctions, 1);
    lua_pop(state, 1);
    // LoadPicture's flags by name, added together: kPictureFiltered + kPictureCollidable.
    lua_pushinteger(state, kPictureMasked);
    lua_setglobal(state, "kPictureMasked");
    lua_pushinteger(state, kPictureFiltered);
    lua_setglobal(state, "kPictureFiltered");
}

} // namespace lawyer2d::bindings
