// Collisions: PicturesOverlap, PicturesCollide and the kPictureCollidable flag.
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "collision/collision.h"

namespace lawyer2d::bindings {
namespace {

// One picture and its placement from the arguments at index: the picture,
// x, y, then rotation, scaleX and scaleY unless the next picture follows y
// at once. The handle point is the picture's own. Returns the index after it.
int ArgPlaced(lua_State* s, int index, TImagePtr& picture, Placement& placement) {
    picture = CheckObject<TImage>(s, index);
    const float x = ArgFloat(s, index + 1), y = ArgFloat(s, index + 2);
    if (TestObject<TImage>(s, index + 3) != nullptr || lua_isnone(s, index + 3)) {
        placement = PlacedAt(*picture, x, y);
        return index + 3;
    }
    placement = PlacedAt(*picture, x, y, ArgFloat(s, index + 3), ArgFloat(s, index + 4), ArgFloat(s, index + 5));
    return index + 6;
}

template <bool (*test)(const TImage&, const Placement&, const TImage&, const Placement&)>
int PlacedPairLua(lua_State* s) {
    TImagePtr a, b;
    Placement placeA, placeB;
    ArgPlaced(s, ArgPlaced(s, 1, a, placeA), b, placeB);
    lua_pushboolean(s, test(*a, placeA, *b, placeB) ? 1 : 0);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"PicturesOverlap", Guarded<PlacedPairLua<PicturesOverlap>>},
    {"PicturesCollide", Guarded<PlacedPairLua<PicturesCollide>>},
    {nullptr, nullptr},
};

} // namespace

void OpenCollision(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
    lua_pushinteger(state, kPictureCollidable);
    lua_setglobal(state, "kPictureCollidable");
}

} // namespace lawyer2d::bindings
