#pragma once

// How toolkit objects cross into Lua: a full userdata holding a
// std::shared_ptr, so a script shares ownership with the toolkit (a picture
// taken from a pile stays valid after the pile is collected). Each class has
// one metatable, registered under the class's name, whose __index finds
// methods first and then fields, and whose __newindex writes fields.

#include <lua.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/runtime_error.h"
#include "script/state_closing.h"
#include "script/toolkit_failure.h"

namespace lawyer2d::bindings {

// A field of a class as Lua sees it: `get` pushes its value, `set` (nullptr
// for a field that cannot be written) reads it from stack index 3 of the
// __newindex call.
template <class T>
struct Field {
    const char* name;
    void (*get)(lua_State* state, T& object);
    void (*set)(lua_State* state, T& object);
};

// The metatable name of each bound class; defined beside its bindings.
template <class T>
struct LuaName;

template <class T>
void PushObject(lua_State* state, std::shared_ptr<T> object) {
    if (!object) {
        lua_pushnil(state);
        return;
    }
    // Its finalizer would never run, and the object never be let go.
    if (StateIsClosing(state)) luaL_error(state, "no toolkit object can be made while the Lua state closes");
    void* block = lua_newuserdatauv(state, sizeof(std::shared_ptr<T>), 0);
    new (block) std::shared_ptr<T>(std::move(object));
    luaL_setmetatable(state, LuaName<T>::value);
}

// The object's own shared pointer slot at stack index `index`, or nullptr
// when the value is not of the class.
template <class T>
std::shared_ptr<T>* TestObject(lua_State* state, int index) {
    return static_cast<std::shared_ptr<T>*>(luaL_testudata(state, index, LuaName<T>::value));
}

// The object at `index`; anything else (nil, another class, an object whose
// finalizer already ran) is Lua's argument error.
template <class T>
std::shared_ptr<T>& CheckObject(lua_State* state, int index) {
    auto* slot = static_cast<std::shared_ptr<T>*>(luaL_checkudata(state, index, LuaName<T>::value));
    if (!*slot) luaL_argerror(state, index, "object already collected");
    return *slot;
}

// CheckObject for a binding called many times a frame that holds the class's
// metatable at `metatable` (an upvalue): comparing the object's metatable with
// it spares looking the class up by name. Anything else is CheckObject's error.
template <class T>
std::shared_ptr<T>& CheckObjectLike(lua_State* state, int index, int metatable) {
    void* block = lua_touserdata(state, index);
    if (block == nullptr || !lua_getmetatable(state, index)) return CheckObject<T>(state, index);
    const bool ours = lua_rawequal(state, -1, metatable) != 0;
    lua_pop(state, 1);
    if (!ours) return CheckObject<T>(state, index);
    auto& slot = *static_cast<std::shared_ptr<T>*>(block);
    if (!slot) luaL_argerror(state, index, "object already collected");
    return slot;
}

// The object at `index`, or nullptr for nil.
template <class T>
std::shared_ptr<T> OptionalObject(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return nullptr;
    return CheckObject<T>(state, index);
}

// Raises a Lua error whose value is exactly `message` (no position added), so
// that pcall hands the script the toolkit's own text.
[[noreturn]] void RaiseMessage(lua_State* state, const std::string& message);

// Runs `call` (a binding's work), turning the toolkit's exceptions into Lua
// errors with their message (a RuntimeError's cause is kept as the last
// toolkit failure, which LastFailure() gives a script). Lua's own errors (C++
// exceptions of Lua's type) pass through. A binding called many times a frame
// reads its arguments first and guards only the toolkit's call: Lua's
// argument errors need no guard, and in the web build every call made inside
// one is a round trip through the page's JavaScript.
template <class Call>
auto GuardedCall(lua_State* state, Call&& call) -> decltype(call()) {
    std::string message;
    try {
        return call();
    } catch (const RuntimeError& error) {
        message = error.what();
        KeepToolkitFailure(message, error.cause());
    } catch (const std::bad_alloc&) {
        message = "not enough memory";
    } catch (const std::exception& error) {
        message = error.what();
    }
    RaiseMessage(state, message);
}

// A binding run under GuardedCall.
template <lua_CFunction Function>
int Guarded(lua_State* state) {
    return GuardedCall(state, [state] { return Function(state); });
}

// Argument readers: Lua's argument error for a wrong type.
std::int32_t ArgInt(lua_State* state, int index); // a number, cut toward zero, saturated; NaN refused
float ArgFloat(lua_State* state, int index); // a number, rounded to single precision
std::string ArgText(lua_State* state, int index); // a text (or a number), zero bytes kept
bool ArgFlag(lua_State* state, int index); // a boolean, or a number (non-zero is true)
std::int32_t OptInt(lua_State* state, int index, std::int32_t fallback);
float OptFloat(lua_State* state, int index, float fallback);

// A whole number within +-2^53 is pushed as a Lua integer, others as floats,
// so a script sees 3 and not 3.0.
void PushNumber(lua_State* state, double value);

// Texts as a Lua array: texts[0] is the array's [1].
void PushTexts(lua_State* state, const std::vector<std::string>& texts);

// Registers the metatable of class T under its name: __index (methods from
// `methods`, then `fields`), __newindex (`fields`), __gc, __tostring and a
// closed __metatable. Leaves the methods table on the stack, which becomes
// the class's global table once the type functions are added to it.
// `fields` must outlive the state (a static table).
template <class T>
void NewClass(lua_State* state, const luaL_Reg* methods, const Field<T>* fields, std::size_t fieldCount);

} // namespace lawyer2d::bindings

#include "bindings/lua_class.h"
