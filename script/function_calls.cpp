// Calls from the program into the script: the argument queue, CallFunction
// and its kept result. This is the path a program runs every frame, so it is
// kept short; see the benchmark under bench/script.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "script/engine_messages.h"
#include "script/global_names.h"
#include "script/protected_calls.h"
#include "script/script_engine.h"
#include "script/value_conversions.h"

namespace lawyer2d {

using script_detail::kBadResultCount;
using script_detail::kNoRoom;
using script_detail::kNotStarted;
using script_detail::kUnknownException;
using script_detail::PushNumberValue;

namespace {

// Lua's stack never holds more values than this.
constexpr int kStackLimit = 1000000;

// How many global names the engine keeps ready as Lua strings.
constexpr std::size_t kCallNames = 16;

// A reused argument object's text buffer is kept for the next text unless it
// is large.
constexpr std::size_t kKeptTextBytes = 64 * 1024;

[[gnu::noinline]] void KeepText(std::string& kept, std::string_view text) {
    if (kept.capacity() > kKeptTextBytes && text.size() <= kKeptTextBytes) {
        std::string(text).swap(kept);
    } else {
        kept.assign(text);
    }
}

template <typename Word>
Word LoadWord(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Names are short: compared eight, then four bytes at a time, inline. (A call
// of memcmp costs more here, and its wide loads of a name stored just before
// the call stall on some processors.)
bool SameBytes(const std::string& a, const std::string& b) {
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* const p = a.data();
    const char* const q = b.data();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        if (LoadWord<std::uint64_t>(p + i) != LoadWord<std::uint64_t>(q + i)) {
            return false;
        }
    }
    if (i + 4 <= size) {
        if (LoadWord<std::uint32_t>(p + i) != LoadWord<std::uint32_t>(q + i)) {
            return false;
        }
        i += 4;
    }
    for (; i < size; ++i) {
        if (p[i] != q[i]) {
            return false;
        }
    }
    return true;
}

// Whether `needed` more values fit on a stack that holds `top` values. Lua
// gives every frame room for LUA_MINSTACK values above its base (the host's
// frame as much as a C function's), so a call with few values made from a
// shallow stack, the usual case, needs no lua_checkstack, which costs about
// as much as the rest of the call's set-up.
[[gnu::always_inline]] inline bool HasRoom(lua_State* state, int top, int needed) {
    return top + needed <= LUA_MINSTACK || lua_checkstack(state, needed);
}

struct CallContext {
    ScriptEngine* engine;
    const std::string* name;
    int resultCount;
    bool noRoom;
};

// The call for what the usual call cannot do without raising: text
// arguments (their Lua strings are allocated), globals the globals'
// metatable may answer.
int CallStep(lua_State* state) {
    auto* context = static_cast<CallContext*>(lua_touserdata(state, 1));
    const auto& arguments = context->engine->arguments;
    const int count = static_cast<int>(arguments.size());
    const int room = std::max(count + 1, context->resultCount) + 2;
    if (!lua_checkstack(state, room)) {
        context->noRoom = true;
        return 0;
    }
    script_detail::GetGlobal(state, *context->name);
    for (int i = 0; i < count; ++i) {
        const ScriptArgument* const argument = arguments.Get(i);
        switch (argument == nullptr ? -1 : argument->kind) {
        case 0: PushNumberValue(state, argument->numberValue); break;
        case 1: lua_pushlstring(state, argument->textValue.data(), argument->textValue.size()); break;
        case 2: lua_pushboolean(state, argument->boolValue != 0); break;
        default: lua_pushnil(state); break;
        }
    }
    lua_call(state, count, context->resultCount);
    return context->resultCount == LUA_MULTRET ? lua_gettop(state) - 1 : context->resultCount;
}

struct NameContext {
    const std::string* name;
    int dropped; // the reference of a name let go, or LUA_NOREF
    int kept;
    bool interned;
};

// Anchors the Lua string of a name in the registry (and lets go of the one
// it replaces), so that a call can push it without making a string. Then
// pushes the text again: when Lua gives back the very same string, it
// interns texts of this length, and finding the anchored one again later
// allocates nothing.
int NameStep(lua_State* state) {
    auto* context = static_cast<NameContext*>(lua_touserdata(state, 1));
    const std::string& name = *context->name;
    luaL_unref(state, LUA_REGISTRYINDEX, context->dropped);
    lua_pushlstring(state, name.data(), name.size());
    const void* const anchored = lua_topointer(state, -1);
    context->kept = luaL_ref(state, LUA_REGISTRYINDEX);
    lua_pushlstring(state, name.data(), name.size());
    context->interned =
        anchored != nullptr && lua_topointer(state, -1) == anchored && name.find('\0') == std::string::npos;
    return 0;
}

} // namespace

void ScriptEngine::ClearCall() {
    arguments.clear();
    resultKind = -1;
    if (!resultText.empty()) {
        resultText.clear();
    }
    resultNumber = 0.0;
    resultBool = 0;
}

// Sets every field of a queued argument object: its kind, its value, and the
// defaults in the fields of the other kinds.
[[gnu::always_inline]] inline void Fill(ScriptArgument& argument, std::int32_t kind, double number,
                                        std::int32_t boolean, const std::string* text) {
    argument.kind = kind;
    argument.numberValue = number;
    argument.boolValue = boolean;
    if (text != nullptr) {
        KeepText(argument.textValue, *text);
    } else if (!argument.textValue.empty()) {
        KeepText(argument.textValue, {});
    }
}

// Queues in kept storage inline; growing it is left to a call at the end, so
// that the usual path needs no stack frame.
[[gnu::always_inline]] inline void ScriptEngine::QueueArgument(std::int32_t kind, double number, std::int32_t boolean,
                                                               const std::string* text) {
    if (ScriptArgument* const kept = arguments.AppendInPlace()) {
        Fill(*kept, kind, number, boolean, text);
        return;
    }
    QueueNewArgument(kind, number, boolean, text);
}

[[gnu::noinline]] void ScriptEngine::QueueNewArgument(std::int32_t kind, double number, std::int32_t boolean,
                                                      const std::string* text) {
    Fill(arguments.AppendMore(), kind, number, boolean, text);
}

void ScriptEngine::AddTextArg(const std::string& text) { QueueArgument(1, 0.0, 0, &text); }

void ScriptEngine::AddNumberArg(double value) { QueueArgument(0, value, 0, nullptr); }

void ScriptEngine::AddBoolArg(std::int32_t value) { QueueArgument(2, 0.0, value, nullptr); }

[[gnu::always_inline]] inline bool ScriptEngine::KeepResult(lua_State* state) {
    int isNumber = 0;
    const lua_Number number = lua_tonumberx(state, -1, &isNumber);
    if (isNumber) {
        resultKind = 0;
        resultNumber = static_cast<double>(number);
        return true;
    }
    const int type = lua_type(state, -1);
    if (type == LUA_TBOOLEAN) {
        resultKind = 2;
        resultBool = lua_toboolean(state, -1) ? 1 : 0;
    } else if (type == LUA_TSTRING) {
        if (!script_detail::CopyText(state, -1, resultText)) {
            // A text result too large to keep fails the call as Lua's
            // allocation failures do.
            resultKind = -1;
            lastError = script_detail::kOutOfMemory;
            errorCode = LUA_ERRMEM;
            return false;
        }
        resultKind = 1;
    }
    return true;
}

// The usual call: numbers and booleans to a function the globals table holds,
// with nothing before lua_pcall that can raise. The name's Lua string waits
// in the registry, so the look-up makes no string; while no script has given
// the globals a metatable, it is one trip into Lua, as in a bare call.
// Returns -1, having pushed nothing, for what it cannot do that way: texts
// (their Lua strings are allocated, which can raise) and an absent global
// that the globals' metatable may answer.
[[gnu::always_inline]] inline int ScriptEngine::CallFast(const std::string& name, int resultCount) {
    const ScriptArgument* const values = arguments.Values();
    const CallName* const callName = FindCallName(name);
    if (values == nullptr || callName == nullptr) {
        return -1;
    }
    lua_State* const state = luaState;
    const int count = static_cast<int>(arguments.size());
    const int base = lua_gettop(state);
    if (!HasRoom(state, base, std::max(count + 3, resultCount + 2))) {
        Fail(kNoRoom);
        return 0;
    }
    int function = base + 1; // where the function lands
    if (callName->interned && !globalsMetatableSeen) {
        // lua_getglobal raises only when it allocates the name's string or
        // calls the globals' __index. Neither can happen here: Lua finds the
        // string it interned, and the globals have no metatable, so an
        // absent name gives nil. (The kept text's address stays the same
        // from call to call, which Lua's cache of C strings answers.)
        lua_getglobal(state, callName->text.c_str());
    } else {
        // A raw look-up, with the globals table below the function.
        lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_rawgeti(state, LUA_REGISTRYINDEX, callName->ref);
        if (lua_rawget(state, base + 1) == LUA_TNIL && lua_getmetatable(state, base + 1)) {
            lua_settop(state, base);
            return -1;
        }
        function = base + 2;
    }
    for (const ScriptArgument* value = values; value != values + count; ++value) {
        if (value->kind == 0) {
            PushNumberValue(state, value->numberValue);
        } else if (value->kind == 2) {
            lua_pushboolean(state, value->boolValue != 0);
        } else {
            lua_settop(state, base);
            return -1;
        }
    }
    const int status = Call(state, count, resultCount);
    if (status != LUA_OK || resultCount < 0) {
        const int result = FinishCall(state, function - 1, status, resultCount);
        lua_settop(state, base);
        return result;
    }
    const bool kept = resultCount <= 0 || KeepResult(state);
    lua_settop(state, base);
    return kept ? 1 : 0;
}

std::int32_t ScriptEngine::CallFunction(const std::string& name, std::int32_t resultCount) {
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    if (resultCount < LUA_MULTRET) {
        Fail(kBadResultCount);
        return 0;
    }
    if (arguments.size() >= static_cast<std::size_t>(kStackLimit) || resultCount >= kStackLimit) {
        Fail(kNoRoom);
        return 0;
    }
    const int result = CallFast(name, resultCount);
    if (result >= 0) {
        return result;
    }
    return CallInState(name, resultCount);
}

// Any call, inside one protected step.
int ScriptEngine::CallInState(const std::string& name, int resultCount) {
    const int base = lua_gettop(luaState);
    const int room = std::max(static_cast<int>(arguments.size()) + 3, resultCount + 2);
    if (!lua_checkstack(luaState, room)) {
        Fail(kNoRoom);
        return 0;
    }
    CallContext context{this, &name, resultCount, false};
    const int status = Protected(CallStep, &context, resultCount);
    if (context.noRoom) {
        lua_settop(luaState, base);
        Fail(kNoRoom);
        return 0;
    }
    return FinishCall(luaState, base, status, resultCount);
}

// Keeps the result or records the failure of a call whose stack held `base`
// values before it, and sets the stack back to `base`.
int ScriptEngine::FinishCall(lua_State* state, int base, int status, int resultCount) {
    if (status != LUA_OK) {
        if (status != LUA_ERRRUN && status != LUA_ERRSYNTAX && status != LUA_ERRMEM && status != LUA_ERRERR) {
            // Lua caught an exception it does not know (its status is then -1).
            Fail(kUnknownException);
            errorCode = LUA_ERRRUN;
        } else {
            RecordError(status);
        }
        lua_settop(state, base);
        return 0;
    }
    const bool kept =
        !(resultCount > 0 || (resultCount == LUA_MULTRET && lua_gettop(state) > base)) || KeepResult(state);
    lua_settop(state, base);
    return kept ? 1 : 0;
}

void ScriptEngine::ForgetCallNames() {
    callNames.clear();
    nextCallName = 0;
}

// The name's anchored Lua string; null when it cannot be made.
[[gnu::always_inline]] inline const ScriptEngine::CallName* ScriptEngine::FindCallName(const std::string& name) {
    for (const CallName& callName : callNames) {
        if (SameBytes(callName.text, name)) {
            return callName.ref != LUA_NOREF ? &callName : nullptr;
        }
    }
    return KeepCallName(name);
}

// Anchors the name's Lua string, beside the others or, when kCallNames are
// kept, in place of the oldest.
[[gnu::noinline]] const ScriptEngine::CallName* ScriptEngine::KeepCallName(const std::string& name) {
    std::string kept = name;
    callNames.reserve(kCallNames);
    if (!lua_checkstack(luaState, 4)) {
        return nullptr;
    }
    const bool full = callNames.size() >= kCallNames;
    NameContext context{&name, full ? callNames[nextCallName].ref : LUA_NOREF, LUA_NOREF, false};
    const int base = lua_gettop(luaState);
    const int status = Protected(NameStep, &context, 0);
    lua_settop(luaState, base);
    if (full && context.dropped != LUA_NOREF && status != LUA_OK) {
        // The old reference may be gone: forget its name either way.
        callNames[nextCallName] = CallName{};
    }
    if (status != LUA_OK || context.kept == LUA_NOREF || context.kept == LUA_REFNIL) {
        return nullptr;
    }
    CallName made{std::move(kept), context.kept, context.interned};
    if (!full) {
        callNames.push_back(std::move(made)); // room was reserved: cannot throw
        return &callNames.back();
    }
    CallName& replaced = callNames[nextCallName];
    replaced = std::move(made);
    nextCallName = (nextCallName + 1) % kCallNames;
    return &replaced;
}

std::int32_t ScriptEngine::ResultKind() { return resultKind; }

double ScriptEngine::ResultNumber() { return resultNumber; }

std::int32_t ScriptEngine::ResultBool() { return resultBool; }

std::string ScriptEngine::ResultText() { return resultText; }

} // namespace lawyer2d
