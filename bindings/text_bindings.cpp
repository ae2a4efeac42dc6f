// Text: TFont, LoadFont, DrawText, TextWidth and LineHeight; text wrapped
// in a box: DrawTextBox and WrapText.
#include <string>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/text/text.h"
#include "text_box/text_box.h"
#include "text_box/text_wrap.h"

namespace lawyer2d::bindings {
namespace {

// A font, or nil and the reason when it cannot be loaded.
int LoadFontLua(lua_State* s) {
    const std::string path = lua_isnoneornil(s, 1) ? std::string() : ArgText(s, 1);
    return PushLoaded(s, LoadFont(path, ArgInt(s, 2)));
}
int DrawTextLua(lua_State* s) {
    const TFontPtr& font = CheckObject<TFont>(s, 1);
    DrawText(*font, ArgText(s, 2), ArgFloat(s, 3), ArgFloat(s, 4));
    return 0;
}
int TextWidthLua(lua_State* s) {
    const TFontPtr& font = CheckObject<TFont>(s, 1);
    PushNumber(s, TextWidth(*font, ArgText(s, 2)));
    return 1;
}
int LineHeightLua(lua_State* s) {
    PushNumber(s, LineHeight(*CheckObject<TFont>(s, 1)));
    return 1;
}

// DrawTextBox(font, text, x, y, width [, align]): align "left" (or left
// out), "center" or "right".
int DrawTextBoxLua(lua_State* s) {
    static const char* const kAlignments[] = {"left", "center", "right", nullptr};
    const TFontPtr& font = CheckObject<TFont>(s, 1);
    const int align = luaL_checkoption(s, 6, "left", kAlignments);
    DrawTextBox(*font, ArgText(s, 2), ArgFloat(s, 3), ArgFloat(s, 4), ArgFloat(s, 5), align);
    return 0;
}
// WrapText(font, text, width): the lines, as a Lua array.
int WrapTextLua(lua_State* s) {
    const TFontPtr& font = CheckObject<TFont>(s, 1);
    PushTexts(s, WrapText(*font, ArgText(s, 2), ArgFloat(s, 3)));
    return 1;
}

const luaL_Reg kNoMethods[] = {{nullptr, nullptr}};

const luaL_Reg kFunctions[] = {
    {"LoadFont", Guarded<LoadFontLua>},
    {"DrawText", Guarded<DrawTextLua>},
    {"TextWidth", Guarded<TextWidthLua>},
    {"LineHeight", Guarded<LineHeightLua>},
    {"DrawTextBox", Guarded<DrawTextBoxLua>},
    {"WrapText", Guarded<WrapTextLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenText(lua_State* state) {
    // With a count of 0, FindField never reads the null field table. Reading an unknown key on a
    // font gives nil, and writing one raises an error.
    NewClass<TFont>(state, kNoMethods, static_cast<const Field<TFont>*>(nullptr), 0);
    lua_setglobal(state, "TFont");
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
