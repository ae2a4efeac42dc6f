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

// How many global names the call thread keeps ready.
constexpr std::size_t kCallNames = 16;

// Registry key of the call thread, which keeps it from being collected.
const char kCallThreadKey = 0;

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

struct CallContext {
    ScriptEngine* engine;
    const std::string* name;
    int resultCount;
    bool noRoom;
};

// The call for what the call thread cannot do without raising: text
// arguments (their Lua strings are allocated), globals the globals'
// metatable may answer, calls made while the thread is in use.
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
        switch (argument == nullptr ? -1 : argument->kind) {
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
};

// Pushes the Lua string of a name as the step's one result.
int NameStep(lua_State* state) {
    const auto* context = static_cast<NameContext*>(lua_touserdata(state, 1));
    lua_pushlstring(state, context->name->data(), context->name->size());
    return 1;
}

struct ThreadContext {
    lua_State* thread;
};

// Makes a Lua thread and anchors it in the registry, in place of the one
// before.
int ThreadStep(lua_State* state) {
    auto* context = static_cast<ThreadContext*>(lua_touserdata(state, 1));
    context->thread = lua_newthread(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kCallThreadKey);
    return 0;
}

}  // namespace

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
    if (text != nullptr) {
        KeepText(argument.textValue, *text);
    } else if (!argument.textValue.empty()) {
        KeepText(argument.textValue, {});
    }
    argument.boolValue = boolean;
}

// Queues into a kept object inline; making a new one is left to a call at
// the end, so that the usual path needs no stack frame.
[[gnu::always_inline]] inline void ScriptEngine::QueueArgument(std::int32_t kind, double number,
                                                               std::int32_t boolean, const std::string* text) {
    if (ScriptArgument* const kept = arguments.AppendKept()) {
        Fill(*kept, kind, number, boolean, text);
        return;
    }
    QueueNewArgument(kind, number, boolean, text);
}

[[gnu::noinline]] void ScriptEngine::QueueNewArgument(std::int32_t kind, double number, std::int32_t boolean,
                                                      const std::string* text) {
    Fill(arguments.AppendNew(), kind, number, boolean, text);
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

[[gnu::always_inline]] inline void ScriptEngine::KeepResult(lua_State* state) {
    int isNumber = 0;
    const lua_Number number = lua_tonumberx(state, -1, &isNumber);
    if (isNumber) {
        resultKind = 0;
        resultNumber = static_cast<double>(number);
        return;
    }
    const int type = lua_type(state, -1);
    if (type == LUA_TBOOLEAN) {
        resultKind = 2;
        resultBool = lua_toboolean(state, -1) ? 1 : 0;
    } else if (type == LUA_TSTRING) {
        resultKind = 1;
        resultText = script_detail::ValueText(state, -1);
    }
}

// The usual call: numbers and booleans to a function the globals table holds,
// on the engine's call thread, with nothing before lua_pcall that can raise.
// The name's Lua string and the globals table wait on the thread's stack, so
// the call makes as few trips into Lua as a bare one. Returns -1, having
// pushed nothing, for what it cannot do that way: texts (their Lua strings
// are allocated, which can raise), an absent global that the globals'
// metatable may answer, a call made while the thread is in use.
[[gnu::always_inline]] inline int ScriptEngine::CallOnCallThread(const std::string& name, int resultCount) {
    if ((callThread == nullptr || callThreadSeen) && !OpenCallThread()) {
        return -1;
    }
    const int slot = CallNameSlot(name);
    if (slot == 0) {
        return -1;
    }
    const int count = static_cast<int>(arguments.size());
    if (!EnsureCallRoom(std::max(count + 2, resultCount + 1))) {
        Fail(kNoRoom);
        return 0;
    }
    lua_State* const thread = callThread;
    lua_pushvalue(thread, slot);
    if (lua_rawget(thread, 1) == LUA_TNIL && lua_getmetatable(thread, 1)) {
        lua_settop(thread, callTop);
        return -1;
    }
    const std::shared_ptr<ScriptArgument>* const first = arguments.data();
    const std::shared_ptr<ScriptArgument>* const last = first + count;
    for (const auto* argument = first; argument != last; ++argument) {
        const ScriptArgument* const value = argument->get();
        if (value != nullptr && value->kind == 0) {
            PushNumberValue(thread, value->numberValue);
        } else if (value != nullptr && value->kind == 2) {
            lua_pushboolean(thread, value->boolValue != 0);
        } else {
            lua_settop(thread, callTop);
            return -1;
        }
    }
    callThreadBusy = true;
    const int status = Call(thread, count, resultCount);
    callThreadBusy = false;
    if (status != LUA_OK || pendingError || resultCount < 0) {
        return FinishCall(thread, callTop, status, resultCount);
    }
    if (resultCount > 0) {
        KeepResult(thread);
    }
    lua_settop(thread, callTop);
    return 1;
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
    if (!callThreadBusy) {
        const int result = CallOnCallThread(name, resultCount);
        if (result >= 0) {
            return result;
        }
    }
    return CallInState(name, resultCount);
}

// Any call, in the engine's state, inside one protected step.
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

// Keeps the result or records the failure of a call made on `state`, whose
// stack held `base` values before it, and sets that stack back to `base`.
// A failure's message is moved to the engine's state first, where
// RecordError looks for it.
int ScriptEngine::FinishCall(lua_State* state, int base, int status, int resultCount) {
    if (pendingError) {
        RethrowPending(state, base);
    }
    if (status != LUA_OK) {
        if (status != LUA_ERRRUN && status != LUA_ERRSYNTAX && status != LUA_ERRMEM && status != LUA_ERRERR) {
            // Lua caught an exception it does not know (its status is then -1).
            Fail(kUnknownException);
            errorCode = LUA_ERRRUN;
        } else if (state == luaState) {
            RecordError(status);
        } else if (lua_checkstack(luaState, 1)) {
            const int mainBase = lua_gettop(luaState);
            lua_xmove(state, luaState, 1);
            RecordError(status);
            lua_settop(luaState, mainBase);  // also when an override left the message
        } else {
            lastError = script_detail::ValueText(state, -1);
            errorCode = status;
        }
        lua_settop(state, base);
        return 0;
    }
    if (resultCount > 0 || (resultCount == LUA_MULTRET && lua_gettop(state) > base)) {
        KeepResult(state);
    }
    lua_settop(state, base);
    return 1;
}

// Makes a new call thread, in place of one a script was handed, and puts the
// globals table at index 1 of its stack.
bool ScriptEngine::OpenCallThread() {
    ForgetCallThread();
    callNames.reserve(kCallNames);
    if (!lua_checkstack(luaState, 3)) {
        return false;
    }
    const int base = lua_gettop(luaState);
    ThreadContext context{nullptr};
    const int status = Protected(ThreadStep, &context, 0);
    if (pendingError) {
        RethrowPending(base);
    }
    lua_settop(luaState, base);
    constexpr int kRoom = static_cast<int>(kCallNames) + 8;
    if (status != LUA_OK || !lua_checkstack(context.thread, kRoom)) {
        return false;
    }
    lua_pushglobaltable(context.thread);
    callThread = context.thread;
    callTop = 1;
    callStackEnd = kRoom;
    return true;
}

void ScriptEngine::ForgetCallThread() {
    callThread = nullptr;
    callNames.clear();
    nextCallName = 0;
    callTop = 0;
    callStackEnd = 0;
    callThreadBusy = false;
    callThreadSeen = false;
}

// Makes sure `slots` values can be pushed on the call thread's stack above
// its top between calls.
bool ScriptEngine::EnsureCallRoom(int slots) {
    if (callTop + slots <= callStackEnd) {
        return true;
    }
    if (!lua_checkstack(callThread, slots)) {
        return false;
    }
    callStackEnd = callTop + slots;
    return true;
}

// The call thread's stack index of the name's Lua string; 0 when it cannot
// be made.
[[gnu::always_inline]] inline int ScriptEngine::CallNameSlot(const std::string& name) {
    for (std::size_t i = 0; i < callNames.size(); ++i) {
        if (SameBytes(callNames[i], name)) {
            return static_cast<int>(i) + 2;
        }
    }
    return KeepCallName(name);
}

// Puts the name's Lua string on the call thread's stack, above the others or,
// when kCallNames are kept, in place of the oldest.
[[gnu::noinline]] int ScriptEngine::KeepCallName(const std::string& name) {
    std::string kept = name;
    if (!EnsureCallRoom(3)) {
        return 0;
    }
    NameContext context{&name};
    callThreadBusy = true;
    const int status = Protected(callThread, NameStep, &context, 1);
    callThreadBusy = false;
    if (pendingError) {
        RethrowPending(callThread, callTop);
    }
    if (status != LUA_OK) {
        lua_settop(callThread, callTop);
        return 0;
    }
    if (callNames.size() < kCallNames) {
        callNames.push_back(std::move(kept));  // room was reserved: cannot throw
        return ++callTop;
    }
    const int slot = static_cast<int>(nextCallName) + 2;
    lua_replace(callThread, slot);
    callNames[nextCallName] = std::move(kept);
    nextCallName = (nextCallName + 1) % kCallNames;
    return slot;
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

} // namespace lawyer2d
