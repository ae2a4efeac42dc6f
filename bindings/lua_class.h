#pragma once

// The metatable of a bound class (see lua_objects.h, which includes this
// file at its end; included first, this file brings lua_objects.h in).
#include <cstring>

#include "bindings/lua_objects.h"

namespace lawyer2d::bindings::detail {

template <class T>
const Field<T>* FindField(lua_State* state, int fieldsIndex, int countIndex, int keyIndex) {
    if (lua_type(state, keyIndex) != LUA_TSTRING) return nullptr;
    const char* key = lua_tostring(state, keyIndex);
    const auto* fields = static_cast<const Field<T>*>(lua_touserdata(state, fieldsIndex));
    const auto count = static_cast<std::size_t>(lua_tointeger(state, countIndex));
    for (std::size_t i = 0; i < count; ++i)
        if (std::strcmp(fields[i].name, key) == 0) return &fields[i];
    return nullptr;
}

// __index(object, key): upvalues are the methods table, the fields and their count.
template <class T>
int IndexObject(lua_State* state) {
    lua_pushvalue(state, 2);
    if (lua_rawget(state, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(state, 1);
    std::shared_ptr<T>& object = CheckObject<T>(state, 1);
    if (const Field<T>* field = FindField<T>(state, lua_upvalueindex(2), lua_upvalueindex(3), 2)) {
        field->get(state, *object);
        return 1;
    }
    lua_pushnil(state);
    return 1;
}

// __newindex(object, key, value): upvalues are the fields and their count.
template <class T>
int NewIndexObject(lua_State* state) {
    std::shared_ptr<T>& object = CheckObject<T>(state, 1);
    const Field<T>* field = FindField<T>(state, lua_upvalueindex(1), lua_upvalueindex(2), 2);
    if (field == nullptr || field->set == nullptr)
        return luaL_error(state, "%s has no field '%s' to write", LuaName<T>::value, luaL_tolstring(state, 2, nullptr));
    field->set(state, *object);
    return 0;
}

// The finalizer lets go of the toolkit object; the slot stays empty, so a
// later use (from another finalizer) is an argument error, not a dangling pointer.
template <class T>
int CollectObject(lua_State* state) {
    if (auto* slot = TestObject<T>(state, 1)) slot->reset();
    return 0;
}

template <class T>
int ObjectText(lua_State* state) {
    auto* slot = TestObject<T>(state, 1);
    lua_pushfstring(state, "%s: %p", LuaName<T>::value, slot != nullptr ? static_cast<void*>(slot->get()) : nullptr);
    return 1;
}

} // namespace lawyer2d::bindings::detail

namespace lawyer2d::bindings {

template <class T>
void NewClass(lua_State* state, const luaL_Reg* methods, const Field<T>* fields, std::size_t fieldCount) {
    luaL_checkstack(state, 6, nullptr);
    luaL_newmetatable(state, LuaName<T>::value);
    lua_newtable(state);
    luaL_setfuncs(state, methods, 0);

    lua_pushvalue(state, -1);
    lua_pushlightuserdata(state, const_cast<Field<T>*>(fields));
    lua_pushinteger(state, static_cast<lua_Integer>(fieldCount));
    lua_pushcclosure(state, Guarded<detail::IndexObject<T>>, 3);
    lua_setfield(state, -3, "__index");

    lua_pushlightuserdata(state, const_cast<Field<T>*>(fields));
    lua_pushinteger(state, static_cast<lua_Integer>(fieldCount));
    lua_pushcclosure(state, Guarded<detail::NewIndexObject<T>>, 2);
    lua_setfield(state, -3, "__newindex");

    // The field names and whether each can be written, for the reference
    // page (scripts cannot reach a metatable).
    lua_createtable(state, 0, static_cast<int>(fieldCount));
    for (std::size_t i = 0; i < fieldCount; ++i) {
        lua_pushboolean(state, fields[i].set != nullptr);
        lua_setfield(state, -2, fields[i].name);
    }
    lua_setfield(state, -3, "__fields");

    lua_pushcfunction(state, detail::CollectObject<T>);
    lua_setfield(state, -3, "__gc");
    lua_pushcfunction(state, detail::ObjectText<T>);
    lua_setfield(state, -3, "__tostring");
    // getmetatable(object) gives the class name: a script cannot reach the
    // finalizer or change the class for every object.
    lua_pushstring(state, LuaName<T>::value);
    lua_setfield(state, -3, "__metatable");
    lua_remove(state, -2);
}

} // namespace lawyer2d::bindings
