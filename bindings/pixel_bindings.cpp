// Pixels in memory as Lua's TPixmap: decoded from a file (LoadPixels), made
// (CreatePixels), resized, and read and written a pixel at a time; LoadPicture
// makes a picture of them (runtime_bindings.cpp).
#include <algorithm>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"

namespace lawyer2d::bindings {

namespace {

int PushPixels(lua_State* s, TPixmap pixels) {
    if (!pixels.Empty()) {
        PushObject(s, std::make_shared<TPixmap>(std::move(pixels)));
        return 1;
    }
    lua_pushnil(s);
    PushLoadFailure(s);
    return 2;
}
int LoadPixelsLua(lua_State* s) { return PushPixels(s, LoadPixels(ArgText(s, 1))); }
int ResizePixelsLua(lua_State* s) {
    const std::shared_ptr<TPixmap>& pixels = CheckObject<TPixmap>(s, 1);
    return PushPixels(s, ResizePixels(*pixels, ArgInt(s, 2), ArgInt(s, 3)));
}
int CreatePixelsLua(lua_State* s) { return PushPixels(s, CreatePixels(ArgInt(s, 1), ArgInt(s, 2))); }

// The pixel at (x, y) of the arguments at `index`, index + 1; one outside the
// pixmap is the script's error.
std::uint8_t* ArgPixel(lua_State* s, TPixmap& pixels, int index) {
    const int x = ArgInt(s, index), y = ArgInt(s, index + 1);
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        luaL_error(s, "pixel (%d, %d) is outside the %d x %d pixmap", x, y, pixels.width, pixels.height);
    return pixels.Pixel(x, y);
}
std::uint8_t ArgComponent(lua_State* s, int index) {
    return static_cast<std::uint8_t>(std::clamp(ArgInt(s, index), 0, 255));
}
// Writes r, g, b (and a, 255 when left out) from the arguments at `index`.
void StorePixel(lua_State* s, TPixmap& pixels, std::uint8_t* pixel, int index) {
    for (int i = 0; i < 3; ++i) pixel[i] = ArgComponent(s, index + i);
    pixel[3] = lua_isnoneornil(s, index + 3) ? 255 : ArgComponent(s, index + 3);
    // A pixel that lets through what is under it: masking must leave it be.
    if (pixel[3] < 255) pixels.hasAlpha = true;
}
void PushPixel(lua_State* s, const std::uint8_t* pixel) {
    for (int i = 0; i < 4; ++i) lua_pushinteger(s, pixel[i]);
}

// Called once a pixel: no guard, as nothing in them throws.
int GetPixelLua(lua_State* s) {
    TPixmap& pixels = *CheckObject<TPixmap>(s, 1);
    PushPixel(s, ArgPixel(s, pixels, 2));
    return 4;
}
int SetPixelLua(lua_State* s) {
    TPixmap& pixels = *CheckObject<TPixmap>(s, 1);
    StorePixel(s, pixels, ArgPixel(s, pixels, 2), 4);
    return 0;
}
// MapPixels(fn): each pixel becomes fn(x, y, r, g, b, a), row by row.
int MapPixelsLua(lua_State* s) {
    TPixmap& pixels = *CheckObject<TPixmap>(s, 1);
    luaL_checktype(s, 2, LUA_TFUNCTION);
    lua_settop(s, 2);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            lua_pushvalue(s, 2);
            lua_pushinteger(s, x);
            lua_pushinteger(s, y);
            PushPixel(s, pixels.Pixel(x, y));
            lua_call(s, 6, 4);
            StorePixel(s, pixels, pixels.Pixel(x, y), 3);
            lua_settop(s, 2);
        }
    return 0;
}

const Field<TPixmap> kPixmapFields[] = {
    {"width", [](lua_State* s, TPixmap& p) { lua_pushinteger(s, p.width); }, nullptr},
    {"height", [](lua_State* s, TPixmap& p) { lua_pushinteger(s, p.height); }, nullptr},
    {"hasAlpha", [](lua_State* s, TPixmap& p) { lua_pushboolean(s, p.hasAlpha); }, nullptr},
};

const luaL_Reg kPixmapMethods[] = {
    {"GetPixel", GetPixelLua},
    {"SetPixel", SetPixelLua},
    {"MapPixels", MapPixelsLua},
    {nullptr, nullptr},
};

const luaL_Reg kFunctions[] = {
    {"LoadPixels", Guarded<LoadPixelsLua>},
    {"ResizePixels", Guarded<ResizePixelsLua>},
    {"CreatePixels", Guarded<CreatePixelsLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenPixels(lua_State* state) {
    NewClass<TPixmap>(state, kPixmapMethods, kPixmapFields, std::size(kPixmapFields));
    lua_setglobal(state, "TPixmap");
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
