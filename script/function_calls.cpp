// Calls from the program into the script: the argument queue, CallFunction
// and its kept result. This is the path a program runs every frame, so it is
// kept short; see the benchmark under bench/script.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "script/engine_messages.h"
#include "script/global_names.h"
#include "script/protected_calls.h"
#include "script/script_engine.h"
#include "script/value_conversions.h"

using script_detail::kBadResultCount;
using script_detail::kNoRoom;
using script_detail::kNotStarted;
using script_detail::kUnknownException;
using script_detail::PushNumberValue;

namespace {

// Lua's stack never holds more values than this.
constexpr int kStackLimit = 1000000;

// How many argument objects and global names an engine keeps for reuse.
constexpr std::size_t kSpareArguments = 64;
constexpr std::size_t kNameReferences = 16;

// Compares bytes one by one: names are short, and memcmp's vector loads of a
// text stored just before (a name made for the call) stall on some processors.
bool SameBytes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Gives a queued argument object its kind and value; the other fields are
// left as in a new one.
[[gnu::always_inline]] inline void Fill(ScriptArgument& argument, std::int32_t kind, double number,
                                        std::int32_t boolean, const std::string* text) {
    argument.kind = kind;
    argument.numberValue = number;
    argument.boolValue = boolean;
    if (text != nullptr) {
        argument.textValue = *text;
    } else {
        argument.textValue.clear();
    }
}

struct CallContext {
    ScriptEngine* engine;
    const std::string* name;
    int resultCount;
    bool noRoom;
};

// The call for what the direct path cannot do without raising: text
// arguments (their Lua strings are allocated) and globals the globals'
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
    for (const auto& argument : arguments) {
        switch (argument->kind) {
        case 0:
            PushNumberValue(state, argument->numberValue);
            break;
        case 1:
            lua_pushlstring(state, argument->textValue.data(), argument->textValue.size());
            break;
        case 2:
            lua_pushboolean(state, argument->boolValue != 0);
            break;
        default:
            lua_pushnil(state);
            break;
        }
    }
    lua_call(state, count, context->resultCount);
    return context->resultCount == LUA_MULTRET ? lua_gettop(state) - 1 : context->resultCount;
}

struct NameContext {
    const std::string* name;
    int released;   // a registry reference to let go first, or LUA_NOREF
    int reference;  // out: the reference to the name's Lua string
};

int NameStep(lua_State* state) {
    auto* context = static_cast<NameContext*>(lua_touserdata(state, 1));
    if (context->released != LUA_NOREF) {
        luaL_unref(state, LUA_REGISTRYINDEX, context->released);
        context->released = LUA_NOREF;
    }
    lua_pushlstring(state, context->name->data(), context->name->size());
    context->reference = luaL_ref(state, LUA_REGISTRYINDEX);
    return 0;
}

}  // namespace

void ScriptEngine::ClearCall() {
    if (nextSpare == spareArguments.size() && arguments.size() <= kSpareArguments) {
        // Every spare was taken: the queued objects become the spares by
        // swapping the two lists, so no pointer is copied or counted.
        spareArguments.clear();
        arguments.swap(spareArguments);
    } else {
        KeepSpares();
    }
    nextSpare = 0;
    resultKind = -1;
    resultText.clear();
    resultNumber = 0.0;
    resultBool = 0;
}

// The spares not yet taken stay; the queued objects join them, up to
// kSpareArguments, and `arguments` is emptied.
void ScriptEngine::KeepSpares() {
    spareArguments.erase(spareArguments.begin(), spareArguments.begin() + static_cast<std::ptrdiff_t>(nextSpare));
    for (auto& argument : arguments) {
        if (spareArguments.size() >= kSpareArguments) {
            break;
        }
        spareArguments.push_back(std::move(argument));
    }
    arguments.clear();
}

// Queues the next spare when nothing else holds it. The list's growth stays
// in AppendArgument, called last, so this path keeps no registers to save.
[[gnu::always_inline]] inline void ScriptEngine::QueueArgument(std::int32_t kind, double number,
                                                               std::int32_t boolean, const std::string* text) {
    if (nextSpare < spareArguments.size()) {
        std::shared_ptr<ScriptArgument>& spare = spareArguments[nextSpare];
        if (spare.use_count() == 1) {
            ++nextSpare;
            Fill(*spare, kind, number, boolean, text);
            AppendArgument(spare);
            return;
        }
    }
    QueueArgumentSlowly(kind, number, boolean, text);
}

// Passes over spares that someone else still holds (copies taken from
// `arguments`; ClearCall lets go of them), then reuses one or makes one.
void ScriptEngine::QueueArgumentSlowly(std::int32_t kind, double number, std::int32_t boolean,
                                       const std::string* text) {
    while (nextSpare < spareArguments.size() && spareArguments[nextSpare].use_count() != 1) {
        ++nextSpare;
    }
    if (nextSpare < spareArguments.size()) {
        std::shared_ptr<ScriptArgument>& spare = spareArguments[nextSpare++];
        Fill(*spare, kind, number, boolean, text);
        AppendArgument(spare);
        return;
    }
    auto argument = std::make_shared<ScriptArgument>();
    Fill(*argument, kind, number, boolean, text);
    AppendArgument(argument);
}

[[gnu::noinline]] void ScriptEngine::AppendArgument(std::shared_ptr<ScriptArgument>& argument) {
    arguments.push_back(std::move(argument));
}

void ScriptEngine::AddTextArg(const std::string& text) {
    QueueArgument(1, 0.0, 0, &text);
}

void ScriptEngine::AddNumberArg(double value) {
    QueueArgument(0, value, 0, nullptr);
}

void ScriptEngine::AddBoolArg(std::int32_t value) {
    QueueArgument(2, 0.0, value, nullptr);
}

[[gnu::always_inline]] inline void ScriptEngine::KeepResult() {
    int isNumber = 0;
    const lua_Number number = lua_tonumberx(luaState, -1, &isNumber);
    if (isNumber) {
        resultKind = 0;
        resultNumber = static_cast<double>(number);
        return;
    }
    const int type = lua_type(luaState, -1);
    if (type == LUA_TBOOLEAN) {
        resultKind = 2;
        resultBool = lua_toboolean(luaState, -1) ? 1 : 0;
    } else if (type == LUA_TSTRING) {
        resultKind = 1;
        resultText = script_detail::ValueText(luaState, -1);
    }
}

// Pushes the globals table and the value of the global `name` on it, with
// nothing that can raise: the name's Lua string is held in the registry (so
// the look-up makes no new string and compares none), and an absent global
// whose globals table has a metatable is left to the protected path. Returns
// false, having pushed nothing, when it cannot.
[[gnu::always_inline]] inline bool ScriptEngine::PushCachedGlobal(const std::string& name) {
    int reference = LUA_NOREF;
    for (const auto& entry : nameReferences) {
        if (SameBytes(entry.name, name)) {
            reference = entry.reference;
            break;
        }
    }
    if (reference == LUA_NOREF && !KeepName(name, reference)) {
        return false;
    }
    lua_State* const state = luaState;
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    if (lua_rawget(state, -2) == LUA_TNIL && lua_getmetatable(state, -2)) {
        // An absent global may be answered by the globals' metatable.
        lua_pop(state, 3);
        return false;
    }
    return true;
}

// Pushes the queued arguments when all are numbers or booleans, which cannot
// raise. Otherwise it takes back what it pushed and the globals table and the
// function below them, and returns false.
[[gnu::always_inline]] inline bool ScriptEngine::PushPlainArguments() {
    lua_State* const state = luaState;
    const std::shared_ptr<ScriptArgument>* const first = arguments.data();
    const std::shared_ptr<ScriptArgument>* const last = first + arguments.size();
    for (const auto* argument = first; argument != last; ++argument) {
        const ScriptArgument& value = **argument;
        if (value.kind == 0) {
            PushNumberValue(state, value.numberValue);
        } else if (value.kind == 2) {
            lua_pushboolean(state, value.boolValue != 0);
        } else {
            lua_pop(state, static_cast<int>(argument - first) + 2);
            return false;
        }
    }
    return true;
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
    const int base = lua_gettop(luaState);
    // A state always has LUA_MINSTACK free slots above an empty host stack,
    // so the usual small call needs no lua_checkstack.
    const int room = std::max(static_cast<int>(arguments.size()) + 3, resultCount + 2);
    if (base + room > LUA_MINSTACK && !lua_checkstack(luaState, room)) {
        Fail(kNoRoom);
        return 0;
    }

    // Numbers and booleans are pushed without anything that can raise, so
    // with the function found by a raw look-up one protected call does, the
    // same work as a bare lua_pcall. Texts (whose Lua strings are allocated)
    // and look-ups that would reach the globals' metamethods go through the
    // protected CallStep.
    const int count = static_cast<int>(arguments.size());
    int status;
    int stackBase = base;
    if (PushCachedGlobal(name) && PushPlainArguments()) {
        stackBase = base + 1;  // the globals table stays below until the end
        status = Call(count, resultCount);
    } else {
        CallContext context{this, &name, resultCount, false};
        status = Protected(CallStep, &context, resultCount);
        if (context.noRoom) {
            lua_settop(luaState, base);
            Fail(kNoRoom);
            return 0;
        }
    }
    if (pendingError) {
        RethrowPending(base);
    }
    if (status != LUA_OK) {
        if (status == LUA_ERRRUN || status == LUA_ERRSYNTAX || status == LUA_ERRMEM || status == LUA_ERRERR) {
            RecordError(status);
        } else {
            // Lua caught an exception it does not know (its status is then -1).
            Fail(kUnknownException);
            errorCode = LUA_ERRRUN;
        }
        lua_settop(luaState, base);
        return 0;
    }
    if (resultCount > 0 || (resultCount == LUA_MULTRET && lua_gettop(luaState) > stackBase)) {
        KeepResult();
    }
    lua_settop(luaState, base);
    return 1;
}

// Holds the Lua string of `name` in the registry, letting go of the oldest
// name when the list is full.
bool ScriptEngine::KeepName(const std::string& name, int& reference) {
    const bool full = nameReferences.size() >= kNameReferences;
    NameContext context{&name, full ? nameReferences[nextNameSlot].reference : LUA_NOREF, LUA_NOREF};
    const int base = lua_gettop(luaState);
    const int status = Protected(NameStep, &context, 0);
    lua_settop(luaState, base);
    if (full) {
        // The old reference is released whether or not the new one was made.
        nameReferences.erase(nameReferences.begin() + static_cast<std::ptrdiff_t>(nextNameSlot));
    }
    if (status != LUA_OK) {
        return false;
    }
    reference = context.reference;
    if (full) {
        nameReferences.insert(nameReferences.begin() + static_cast<std::ptrdiff_t>(nextNameSlot),
                              {name, context.reference});
        nextNameSlot = (nextNameSlot + 1) % kNameReferences;
    } else {
        nameReferences.push_back({name, context.reference});
    }
    return true;
}

std::int32_t ScriptEngine::ResultKind() {
    return resultKind;
}

double ScriptEngine::ResultNumber() {
    return resultNumber;
}

std::int32_t ScriptEngine::ResultBool() {
    return resultBool;
}

std::string ScriptEngine::ResultText() {
    return resultText;
}
