// GraphicPile as a Lua class, and LoadFolder / LoadFolderResized.
#include <string>

#include "assets/graphic_pile.h"
#include "assets/load_folder.h"
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"

namespace lawyer2d::bindings {
namespace {

using PilePtr = std::shared_ptr<GraphicPile>;

int Create(lua_State* s) {
    PushObject(s, GraphicPile::Create());
    return 1;
}
int GetByName(lua_State* s) {
    // The reference points into the userdata at stack index 1, which stays on the stack and so is
    // not collected during the call.
    const PilePtr& pile = CheckObject<GraphicPile>(s, 1);
    // A null picture reaches the script as nil, through PushObject.
    PushObject(s, pile->GetByName(ArgText(s, 2)));
    return 1;
}
int GetByIndex(lua_State* s) {
    const PilePtr& pile = CheckObject<GraphicPile>(s, 1);
    // The index is handed on as given, with no shift for Lua's counting from 1, unlike the arrays
    // in names and pictures.
    PushObject(s, pile->GetByIndex(ArgInt(s, 2)));
    return 1;
}
int IndexOf(lua_State* s) {
    const PilePtr& pile = CheckObject<GraphicPile>(s, 1);
    lua_pushinteger(s, pile->IndexOf(ArgText(s, 2)));
    return 1;
}
int AddFromFile(lua_State* s) {
    const PilePtr& pile = CheckObject<GraphicPile>(s, 1);
    pile->AddFromFile(ArgText(s, 2), ArgText(s, 3));
    return 0;
}
int AddResized(lua_State* s) {
    const PilePtr& pile = CheckObject<GraphicPile>(s, 1);
    pile->AddResized(ArgText(s, 2), ArgText(s, 3), ArgInt(s, 4), ArgInt(s, 5));
    return 0;
}
int ListNames(lua_State* s) {
    CheckObject<GraphicPile>(s, 1)->ListNames();
    return 0;
}

int LoadFolderLua(lua_State* s) {
    // Read in its own statement, so a wrong folder argument is reported before a wrong pile; C++
    // leaves the order within one argument list open.
    const std::string folder = ArgText(s, 1);
    LoadFolder(folder, *CheckObject<GraphicPile>(s, 2));
    return 0;
}
int LoadFolderResizedLua(lua_State* s) {
    const std::string folder = ArgText(s, 1);
    LoadFolderResized(folder, *CheckObject<GraphicPile>(s, 2), ArgInt(s, 3), ArgInt(s, 4));
    return 0;
}

// names[i + 1] and pictures[i + 1] are entry i, as Lua arrays count from 1.
const Field<GraphicPile> kFields[] = {
    {"count", [](lua_State* s, GraphicPile& p) { lua_pushinteger(s, p.count); }, nullptr},
    {"names", [](lua_State* s, GraphicPile& p) { PushTexts(s, p.names); }, nullptr},
    {"pictures",
     [](lua_State* s, GraphicPile& p) {
         // Each read makes a new array and a new userdata per picture. Since the class has no
         // __eq, pile.pictures[1] == pile.pictures[1] is false in Lua, though both share one
         // picture. A loop does better to keep the array in a local.
         lua_createtable(s, static_cast<int>(p.pictures.size()), 0);
         lua_Integer i = 0;
         for (const TImagePtr& picture : p.pictures) {
             PushObject(s, picture);
             // The index advances for a null picture too, which leaves a nil there and keeps the
             // later pictures in step with names.
             lua_rawseti(s, -2, ++i);
         }
     },
     nullptr},
};

const luaL_Reg kMethods[] = {
    {"Create", Guarded<Create>},           {"GetByName", Guarded<GetByName>},
    {"GetByIndex", Guarded<GetByIndex>},   {"IndexOf", Guarded<IndexOf>},
    {"AddFromFile", Guarded<AddFromFile>}, {"AddResized", Guarded<AddResized>},
    {"ListNames", Guarded<ListNames>},     {nullptr, nullptr},
};

} // namespace

void OpenAssets(lua_State* state) {
    // The fields above have no setter, so a script that assigns to one gets an error from
    // __newindex.
    NewClass<GraphicPile>(state, kMethods, kFields, std::size(kFields));
    lua_setglobal(state, "GraphicPile");
    lua_register(state, "LoadFolder", Guarded<LoadFolderLua>);
    lua_register(state, "LoadFolderResized", Guarded<LoadFolderResizedLua>);
}

} // namespace lawyer2d::bindings
