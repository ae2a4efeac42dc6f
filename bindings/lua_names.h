#pragma once

// The Lua name of every bound class: its metatable's name and its global table.
#include "actors/animation.h"
#include "assets/graphic_pile.h"
#include "bindings/lua_objects.h"
#include "draw/color.h"
#include "draw/draw_style.h"
#include "platform/core/picture.h"
#include "platform/text/text.h"

namespace lawyer2d::bindings {

#define LAWYER2D_LUA_NAME(Type)                                                                                        \
    template <>                                                                                                        \
    struct LuaName<Type> {                                                                                             \
        static constexpr const char* value = #Type;                                                                    \
    };

LAWYER2D_LUA_NAME(TImage)
LAWYER2D_LUA_NAME(TPixmap)
LAWYER2D_LUA_NAME(GraphicPile)
LAWYER2D_LUA_NAME(Animation)
LAWYER2D_LUA_NAME(Color)
LAWYER2D_LUA_NAME(DrawStyle)
LAWYER2D_LUA_NAME(TFont)

#undef LAWYER2D_LUA_NAME

// Pushes why the last picture, pixels or font could not be loaded.
void PushLoadFailure(lua_State* state);

// What a Load or Create function gives Lua: the object, or nil and why it
// could not be made. Returns the count of values pushed.
template <typename T>
int PushLoaded(lua_State* state, std::shared_ptr<T> object) {
    if (object) {
        PushObject(state, std::move(object));
        return 1;
    }
    lua_pushnil(state);
    PushLoadFailure(state);
    return 2;
}

} // namespace lawyer2d::bindings
