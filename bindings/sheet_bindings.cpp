// Sprite sheets as Lua globals of the runtime's names: LoadAnimPicture from
// a file or pixels, and FrameCount.
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"

namespace lawyer2d::bindings {

namespace {

int LoadAnimPictureLua(lua_State* s) {
    // The numbers are read before argument 1 is looked at, and from left to right, so a bad cell
    // size is reported ahead of a bad source.
    const int cellWidth = ArgInt(s, 2), cellHeight = ArgInt(s, 3), first = ArgInt(s, 4), count = ArgInt(s, 5);
    const int flags = OptInt(s, 6, kPictureDefaults);
    TImagePtr picture;
    if (auto* pixels = TestObject<TPixmap>(s, 1)) {
        // A TPixmap userdata may hold an empty pointer, which must be caught before the double
        // dereference below.
        if (!*pixels) luaL_argerror(s, 1, "object already collected");
        picture = LoadAnimPicture(**pixels, cellWidth, cellHeight, first, count, flags);
    } else {
        if (lua_type(s, 1) != LUA_TSTRING && lua_type(s, 1) != LUA_TNUMBER) luaL_typeerror(s, 1, "text or TPixmap");
        picture = LoadAnimPicture(ArgText(s, 1), cellWidth, cellHeight, first, count, flags);
    }
    // Both branches end here, so a sheet from a file and one from pixels report a failed load in
    // the same way.
    return PushLoaded(s, std::move(picture));
}

int FrameCountLua(lua_State* s) {
    lua_pushinteger(s, FrameCount(*CheckObject<TImage>(s, 1)));
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"LoadAnimPicture", Guarded<LoadAnimPictureLua>},
    {"FrameCount", Guarded<FrameCountLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenSheets(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
