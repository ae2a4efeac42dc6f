// Collisions: PicturesOverlap, PicturesCollide and the kPictureCollidable flag.
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "collision/collision.h"

namespace lawyer2d::bindings {
namespace {

// Whether nothing, or the next picture, follows at index.
bool PlacementEnds(lua_State* s, int index) { return lua_isnone(s, index) || TestObject<TImage>(s, index) != nullptr; }

// One picture and its placement from the arguments at index: the picture,
// x, y, then rotation, scaleX and scaleY, then a sheet's frame, each group
// left out when the next picture (or the end) follows. The handle point is
// the picture's own. Returns the index after it.
int ArgPlaced(lua_State* s, int index, TImagePtr& picture, Placement& placement) {
    picture = CheckObject<TImage>(s, index);
    placement = PlacedAt(*picture, ArgFloat(s, index + 1), ArgFloat(s, index + 2));
    if (PlacementEnds(s, index + 3)) return index + 3;
    placement.rotation = ArgFloat(s, index + 3);
    placement.scaleX = ArgFloat(s, index + 4);
    placement.scaleY = ArgFloat(s, index + 5);
    if (PlacementEnds(s, index + 6)) return index + 6;
    placement.frame = ArgInt(s, index + 6);
    return index + 7;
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
