// Animation as a Lua class.
#include <string>
#include <vector>

#include "actors/animation.h"
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"

namespace lawyer2d::bindings {
namespace {

int Create(lua_State* s) {
    const std::string name = ArgText(s, 1);
    // The shared pointer is copied out of the userdata rather than bound by reference, so the
    // std::move below empties just this copy. Moving from the slot itself could leave the script's
    // own pile failing with "object already collected".
    GraphicPilePtr pile = CheckObject<GraphicPile>(s, 2);
    PushObject(s, Animation::Create(name, std::move(pile), ArgInt(s, 3), ArgFloat(s, 4)));
    return 1;
}
// Takes no object: the number is argument 1, so a script calls Animation.ZeroPad(7) with a dot,
// not a colon.
int ZeroPad(lua_State* s) {
    const std::string text = Animation::ZeroPad(ArgInt(s, 1));
    lua_pushlstring(s, text.data(), text.size());
    return 1;
}
int Update(lua_State* s) {
    CheckObject<Animation>(s, 1)->Update();
    return 0;
}
int Draw(lua_State* s) {
    const AnimationPtr& animation = CheckObject<Animation>(s, 1);
    animation->Draw(ArgInt(s, 2), ArgInt(s, 3));
    return 0;
}
int Play(lua_State* s) {
    CheckObject<Animation>(s, 1)->Play();
    return 0;
}
int Stop(lua_State* s) {
    CheckObject<Animation>(s, 1)->Stop();
    return 0;
}
int Copy(lua_State* s) {
    PushObject(s, CheckObject<Animation>(s, 1)->Copy());
    return 1;
}

// frames as a Lua array of pile indices; frames[1] is the first frame.
void GetFrames(lua_State* s, Animation& a) {
    // Each read builds a fresh table, so a.frames[1] = 5 in a script changes that table and not
    // the animation; the changed table has to be assigned back to a.frames.
    lua_createtable(s, static_cast<int>(a.frames.size()), 0);
    lua_Integer i = 0;
    for (const std::int32_t index : a.frames) {
        lua_pushinteger(s, index);
        lua_rawseti(s, -2, ++i);
    }
}
void SetFrames(lua_State* s, Animation& a) {
    luaL_checktype(s, 3, LUA_TTABLE);
    // Filled aside and moved in at the end, so an entry that is not a number raises its error
    // while the animation still has its old frames. ArgInt cuts fractions: {0, 1, 2.9} is stored
    // as 0, 1, 2.
    std::vector<std::int32_t> frames;
    const lua_Integer length = luaL_len(s, 3);
    for (lua_Integer i = 1; i <= length; ++i) {
        lua_rawgeti(s, 3, i);
        frames.push_back(ArgInt(s, -1));
        lua_pop(s, 1);
    }
    a.frames = std::move(frames);
}

// playing and loop reach Lua as numbers, and 0 counts as true in a Lua condition, so a script has
// to compare them with 0; assigning true to them is an argument error. The setters here check no
// range, and assigning nil to pile clears it.
const Field<Animation> kFields[] = {
    {"pile", [](lua_State* s, Animation& a) { PushObject(s, a.pile); },
     [](lua_State* s, Animation& a) { a.pile = OptionalObject<GraphicPile>(s, 3); }},
    {"name", [](lua_State* s, Animation& a) { lua_pushlstring(s, a.name.data(), a.name.size()); },
     [](lua_State* s, Animation& a) { a.name = ArgText(s, 3); }},
    {"frame", [](lua_State* s, Animation& a) { lua_pushinteger(s, a.frame); },
     [](lua_State* s, Animation& a) { a.frame = ArgInt(s, 3); }},
    {"playing", [](lua_State* s, Animation& a) { lua_pushinteger(s, a.playing); },
     [](lua_State* s, Animation& a) { a.playing = ArgInt(s, 3); }},
    {"speed", [](lua_State* s, Animation& a) { PushNumber(s, a.speed); },
     [](lua_State* s, Animation& a) { a.speed = ArgFloat(s, 3); }},
    {"loop", [](lua_State* s, Animation& a) { lua_pushinteger(s, a.loop); },
     [](lua_State* s, Animation& a) { a.loop = ArgInt(s, 3); }},
    {"frameTime", [](lua_State* s, Animation& a) { PushNumber(s, a.frameTime); },
     [](lua_State* s, Animation& a) { a.frameTime = ArgFloat(s, 3); }},
    {"timer", [](lua_State* s, Animation& a) { PushNumber(s, a.timer); },
     [](lua_State* s, Animation& a) { a.timer = ArgFloat(s, 3); }},
    {"frames", GetFrames, SetFrames},
};

const luaL_Reg kMethods[] = {
    {"Create", Guarded<Create>}, {"ZeroPad", Guarded<ZeroPad>}, {"Update", Guarded<Update>}, {"Draw", Guarded<Draw>},
    {"Play", Guarded<Play>},     {"Stop", Guarded<Stop>},       {"Copy", Guarded<Copy>},     {nullptr, nullptr},
};

} // namespace

void OpenAnimation(lua_State* state) {
    // Leaves the methods table on the stack, which the next line pops into the global.
    NewClass<Animation>(state, kMethods, kFields, std::size(kFields));
    lua_setglobal(state, "Animation");
}

} // namespace lawyer2d::bindings
