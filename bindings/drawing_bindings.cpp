// Color and DrawStyle as Lua classes (Save and Load on files), and the
// three-bar colour picker.
#include <string>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "draw/color.h"
#include "draw/color_bars.h"
#include "draw/draw_style.h"
#include "platform/core/stream.h"

namespace lawyer2d::bindings {
namespace {

// Save(path) writes one record to a new file, which replaces the old one only
// once it is all written (a failure raises the write error and keeps the old
// file); Load(path) reads the first record.
template <class T>
int Save(lua_State* s) {
    // Checked before the file is opened, so a wrong object raises its error without touching the
    // path.
    const std::shared_ptr<T>& object = CheckObject<T>(s, 1);
    FileStream file(ArgText(s, 2), FileStream::Mode::Write);
    object->Save(file);
    // Reached only if writing the record threw nothing; an exception from Save skips it and leaves
    // the file to its destructor.
    file.Close();
    return 0;
}
template <class T>
int Load(lua_State* s) {
    // There is no object yet, so the path is argument 1 and the call is Color.Load(path) with a
    // dot. With a colon on an object, that object would land in the path's place and be refused.
    FileStream file(ArgText(s, 1), FileStream::Mode::Read);
    PushObject(s, T::Load(file));
    return 1;
}
template <class T>
int Set(lua_State* s) {
    CheckObject<T>(s, 1)->Set();
    return 0;
}
template <class T>
int Copy(lua_State* s) {
    PushObject(s, CheckObject<T>(s, 1)->Copy());
    return 1;
}

// No colour range is checked here: ArgInt limits a value to 32 bits, so 300 is handed to
// Color::Create as 300.
int CreateColor(lua_State* s) {
    PushObject(s, Color::Create(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3)));
    return 1;
}
int CreateStyle(lua_State* s) {
    // All six arguments are required, since these readers refuse nil. Argument 5 alone keeps its
    // fraction; in the others 0.9 becomes 0.
    PushObject(s,
               DrawStyle::Create(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4), ArgFloat(s, 5), ArgInt(s, 6)));
    return 1;
}
// Reads the same argument list as Create but makes no object, and is called as
// DrawStyle.Apply(...).
int ApplyStyle(lua_State* s) {
    DrawStyle::Apply(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4), ArgFloat(s, 5), ArgInt(s, 6));
    return 0;
}

// The member's C++ name becomes the field's Lua name, so renaming a member renames it for scripts
// as well. The lambdas capture nothing, which lets them convert to the plain function pointers in
// Field. Index 3 is the value in the __newindex call.
#define LAWYER2D_INT_FIELD(Type, member)                                                                               \
    {                                                                                                                  \
#member, [](lua_State * s, Type & o) { lua_pushinteger(s, o.member); },                                        \
                                                                             [](lua_State * s,                         \
                                                                                Type & o) { o.member = ArgInt(s, 3); } \
    }

const Field<Color> kColorFields[] = {
    LAWYER2D_INT_FIELD(Color, r),
    LAWYER2D_INT_FIELD(Color, g),
    LAWYER2D_INT_FIELD(Color, b),
};

// The color field shares its Color rather than copying it: after style.color = c, setting
// style.color.r = 10 also changes c.r. Assigning nil clears it.
const Field<DrawStyle> kStyleFields[] = {
    LAWYER2D_INT_FIELD(DrawStyle, blend),
    {"alpha", [](lua_State* s, DrawStyle& o) { PushNumber(s, o.alpha); },
     [](lua_State* s, DrawStyle& o) { o.alpha = ArgFloat(s, 3); }},
    LAWYER2D_INT_FIELD(DrawStyle, smooth),
    {"color", [](lua_State* s, DrawStyle& o) { PushObject(s, o.color); },
     [](lua_State* s, DrawStyle& o) { o.color = OptionalObject<Color>(s, 3); }},
};

#undef LAWYER2D_INT_FIELD

const luaL_Reg kColorMethods[] = {
    {"Create", Guarded<CreateColor>}, {"Load", Guarded<Load<Color>>}, {"Set", Guarded<Set<Color>>},
    {"Save", Guarded<Save<Color>>},   {"Copy", Guarded<Copy<Color>>}, {nullptr, nullptr},
};

const luaL_Reg kStyleMethods[] = {
    {"Create", Guarded<CreateStyle>},
    {"Load", Guarded<Load<DrawStyle>>},
    {"Apply", Guarded<ApplyStyle>},
    {"Set", Guarded<Set<DrawStyle>>},
    {"Save", Guarded<Save<DrawStyle>>},
    {"Copy", Guarded<Copy<DrawStyle>>},
    {nullptr, nullptr},
};

int DrawColorBarsLua(lua_State* s) {
    DrawColorBars(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4), ArgFloat(s, 5), ArgFloat(s, 6),
                  ArgFloat(s, 7));
    return 0;
}

// One wrapper serves the three pickers because they have the same signature; the picker is fixed
// at compile time, which gives each its own lua_CFunction.
template <std::int32_t (*Pick)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>
int PickLua(lua_State* s) {
    lua_pushinteger(s, Pick(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4), ArgInt(s, 5)));
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"DrawColorBars", Guarded<DrawColorBarsLua>},
    {"PickRed", Guarded<PickLua<PickRed>>},
    {"PickGreen", Guarded<PickLua<PickGreen>>},
    {"PickBlue", Guarded<PickLua<PickBlue>>},
    {nullptr, nullptr},
};

} // namespace

void OpenDrawing(lua_State* state) {
    // Both classes have to be registered before a script reads style.color, because PushObject
    // looks up Color's metatable by name at that moment. The order between the two does not
    // matter.
    NewClass<Color>(state, kColorMethods, kColorFields, std::size(kColorFields));
    lua_setglobal(state, "Color");
    NewClass<DrawStyle>(state, kStyleMethods, kStyleFields, std::size(kStyleFields));
    lua_setglobal(state, "DrawStyle");
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
