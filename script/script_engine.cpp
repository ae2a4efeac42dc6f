#include "script/script_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/runtime_error.h"

namespace {

const char* const kNotStarted = "ScriptEngine: Engine is not started";
const char* const kNoScript = "ScriptEngine: No script text to execute";
const char* const kNoRoom = "ScriptEngine: Not enough Lua stack room for the call";
const char* const kBadResultCount = "ScriptEngine: Result count below LUA_MULTRET";
const char* const kStillRunning = "ScriptEngine: Cannot close the Lua state while a script runs in it";
const char* const kUnknownException = "ScriptEngine: A registered function threw an unknown exception";

// Lua's stack never holds more values than this.
constexpr int kStackLimit = 1000000;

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

// How many argument objects and global names an engine keeps for reuse.
constexpr std::size_t kSpareArguments = 64;
constexpr std::size_t kNameReferences = 16;

// Registry key of the chunk that LoadScript compiled.
const char kChunkKey = 0;

// Whole doubles up to 2^53 are exactly Lua integers and back.
constexpr double kLargestExactWhole = 9007199254740992.0;

[[gnu::always_inline]] inline void PushNumberValue(lua_State* state, double value) {
    // NaN fails the range test and goes as a float; so does -0.0, which an
    // integer would turn into 0.
    if (std::fabs(value) <= kLargestExactWhole) {
        const auto whole = static_cast<lua_Integer>(value);
        if (static_cast<double>(whole) == value && (whole != 0 || !std::signbit(value))) {
            lua_pushinteger(state, whole);
            return;
        }
    }
    lua_pushnumber(state, value);
}

// The text form of a number: integers in full, floats as "%.14g".
std::string NumberText(lua_State* state, int index) {
    char buffer[64];
    if (lua_isinteger(state, index)) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(lua_tointeger(state, index)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.14g", static_cast<double>(lua_tonumber(state, index)));
    }
    return buffer;
}

// The bytes of a text value, whole; numbers are written with NumberText and
// nothing on the stack is changed. Other values give "".
std::string ValueText(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(state, index, &length);
        return std::string(bytes, length);
    }
    case LUA_TNUMBER:
        return NumberText(state, index);
    default:
        return std::string();
    }
}

// lua_getglobal and lua_setglobal take zero-terminated names; a name that
// holds a zero byte goes through the globals table with its whole bytes. This
// pushes that table and the name for it and returns true.
bool PushGlobalsAndLongName(lua_State* state, const std::string& name) {
    if (name.find('\0') == std::string::npos) {
        return false;
    }
    lua_pushglobaltable(state);
    lua_pushlstring(state, name.data(), name.size());
    return true;
}

// Pushes the value of the global `name` (metamethods of the globals apply).
void GetGlobal(lua_State* state, const std::string& name) {
    if (PushGlobalsAndLongName(state, name)) {
        lua_gettable(state, -2);
        lua_remove(state, -2);
    } else {
        lua_getglobal(state, name.c_str());
    }
}

ScriptEngine* EngineOf(lua_State* state) {
    return *static_cast<ScriptEngine**>(lua_getextraspace(state));
}

// The protected steps. Each runs inside Protected with its context as the
// light userdata at index 1, so everything they do that can raise (memory,
// metamethods, scripts) ends in a status instead of Lua's panic.

struct CallContext {
    ScriptEngine* engine;
    const std::string* name;
    int resultCount;
    bool noRoom;
};

int CallStep(lua_State* state) {
    auto* context = static_cast<CallContext*>(lua_touserdata(state, 1));
    const auto& arguments = context->engine->arguments;
    const int count = static_cast<int>(arguments.size());
    const int room = std::max(count + 1, context->resultCount) + 2;
    if (!lua_checkstack(state, room)) {
        context->noRoom = true;
        return 0;
    }
    GetGlobal(state, *context->name);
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

struct LoadContext {
    const std::string* text;
    int status;
};

// Forgets the held chunk, then compiles the text; on success the chunk is
// held in the registry. A load failure leaves its message as the one result.
int LoadStep(lua_State* state) {
    auto* context = static_cast<LoadContext*>(lua_touserdata(state, 1));
    lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kChunkKey);
    const std::string& text = *context->text;
    context->status = luaL_loadbufferx(state, text.data(), text.size(), text.c_str(), "t");
    if (context->status != LUA_OK) {
        return 1;
    }
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kChunkKey);
    return 0;
}

struct FileContext {
    const char* path;
    int status;
};

int FileStep(lua_State* state) {
    auto* context = static_cast<FileContext*>(lua_touserdata(state, 1));
    context->status = luaL_loadfilex(state, context->path, "t");
    if (context->status != LUA_OK) {
        return 1;
    }
    lua_call(state, 0, LUA_MULTRET);
    return 0;
}

// Index 1 holds the error value. Returns true when `_ALERT` took it.
int AlertStep(lua_State* state) {
    lua_getglobal(state, "_ALERT");
    if (!lua_isfunction(state, -1)) {
        lua_pushboolean(state, 0);
        return 1;
    }
    lua_pushvalue(state, 1);
    lua_call(state, 1, 0);
    lua_pushboolean(state, 1);
    return 1;
}

struct RegisterContext {
    lua_CFunction function;
    const std::string* name;
};

int Trampoline(lua_State* state);

int RegisterStep(lua_State* state) {
    auto* context = static_cast<RegisterContext*>(lua_touserdata(state, 1));
    const bool named = PushGlobalsAndLongName(state, *context->name);
    lua_pushcfunction(state, context->function);
    lua_pushcclosure(state, Trampoline, 1);
    if (named) {
        lua_settable(state, -3);
    } else {
        lua_setglobal(state, context->name->c_str());
    }
    return 0;
}

// SCRIPT_WITHOUT_SYSTEM_LIBRARIES (the fuzz build only) leaves io and os
// out, so that the scripts run there cannot touch the machine.
const luaL_Reg kLibraries[] = {
    {LUA_GNAME, luaopen_base},          {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_TABLIBNAME, luaopen_table},
#ifndef SCRIPT_WITHOUT_SYSTEM_LIBRARIES
    {LUA_IOLIBNAME, luaopen_io},        {LUA_OSLIBNAME, luaopen_os},
#endif
    {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
};

// Lua runs precompiled chunks unchecked, and a damaged one crashes it, so the
// base library's loaders take text only. load(chunk, name, mode, env) and
// loadfile(name, mode, env) call the original (upvalue 1) with mode "t".
int CallWithTextMode(lua_State* state, int modeIndex) {
    const int count = std::max(lua_gettop(state), modeIndex); // an env given stays given
    lua_settop(state, count);
    lua_pushliteral(state, "t");
    lua_replace(state, modeIndex);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, LUA_MULTRET);
    return lua_gettop(state);
}

int LoadText(lua_State* state) { return CallWithTextMode(state, 3); }
int LoadFileText(lua_State* state) { return CallWithTextMode(state, 2); }

const luaL_Reg kTextLoaders[] = {{"load", LoadText}, {"loadfile", LoadFileText}};

int DoFileText(lua_State* state) {
    const char* path = luaL_optstring(state, 1, nullptr);
    lua_settop(state, 1);
    if (luaL_loadfilex(state, path, "t") != LUA_OK) {
        return lua_error(state);
    }
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - 1;
}

int OpenStep(lua_State* state) {
    for (const auto& library : kLibraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    for (const auto& loader : kTextLoaders) {
        lua_getglobal(state, loader.name);
        lua_pushcclosure(state, loader.func, 1);
        lua_setglobal(state, loader.name);
    }
    lua_pushcfunction(state, DoFileText);
    lua_setglobal(state, "dofile");
    return 0;
}

}  // namespace

// What the trampoline needs of an engine's private parts.
struct ScriptEngineAccess {
    static void Keep(ScriptEngine* engine, std::exception_ptr error) {
        if (engine != nullptr && !engine->pendingError) {
            engine->pendingError = std::move(error);
        }
    }
};

namespace {

// Every registered function runs through this. Lua's own errors (argument
// checks) pass through untouched. A RuntimeError is kept for the engine to
// rethrow once Lua has unwound; any other standard exception becomes a Lua
// error with its message.
int Trampoline(lua_State* state) {
    auto function = lua_tocfunction(state, lua_upvalueindex(1));
    std::string message;
    try {
        return function(state);
    } catch (const RuntimeError& error) {
        ScriptEngineAccess::Keep(EngineOf(state), std::current_exception());
        message = error.what();
    } catch (const std::exception& error) {
        message = error.what();
    }
    lua_pushlstring(state, message.data(), message.size());
    return lua_error(state);
}

}  // namespace

ScriptEngine::ScriptEngine() {
    spareArguments.reserve(kSpareArguments);
    Start();
}

ScriptEngine::~ScriptEngine() {
    if (luaState != nullptr) {
        lua_close(luaState);
        luaState = nullptr;
    }
}

std::shared_ptr<ScriptEngine> ScriptEngine::Create() {
    return std::make_shared<ScriptEngine>();
}

void ScriptEngine::Start() {
    if (!CloseState()) {
        return;
    }
    lua_State* state = luaL_newstate();
    if (state == nullptr) {
        return;
    }
    *static_cast<ScriptEngine**>(lua_getextraspace(state)) = this;
    lua_pushcfunction(state, OpenStep);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK) {
        lua_close(state);
        return;
    }
    luaState = state;
    started = 1;
}

void ScriptEngine::PushText(lua_State* state, const std::string& text) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a text");
    lua_pushlstring(state, text.data(), text.size());
}

void ScriptEngine::PushNumber(lua_State* state, double value) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a number");
    PushNumberValue(state, value);
}

void ScriptEngine::PushBool(lua_State* state, std::int32_t value) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a boolean");
    lua_pushboolean(state, value != 0);
}

void ScriptEngine::RegisterFunction(lua_CFunction function, const std::string& name) {
    if (started == 0 || function == nullptr) {
        return;
    }
    if (!lua_checkstack(luaState, 3)) {
        Fail(kNoRoom);
        return;
    }
    const int base = lua_gettop(luaState);
    RegisterContext context{function, &name};
    const int status = Protected(RegisterStep, &context, 0);
    RethrowPending(base);
    if (status != LUA_OK) {
        RecordError(status);
    }
    lua_settop(luaState, base);
}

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

std::string ScriptEngine::ArgText(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TNUMBER) {
        return NumberText(state, index);
    }
    std::size_t length = 0;
    const char* bytes = luaL_checklstring(state, index, &length);
    return std::string(bytes, length);
}

double ScriptEngine::ArgNumber(lua_State* state, int index) {
    return static_cast<double>(luaL_checknumber(state, index));
}

std::int32_t ScriptEngine::ArgInt(lua_State* state, int index) {
    if (lua_isinteger(state, index)) {
        const lua_Integer value = lua_tointeger(state, index);
        if (value > INT32_MAX) {
            return INT32_MAX;
        }
        if (value < INT32_MIN) {
            return INT32_MIN;
        }
        return static_cast<std::int32_t>(value);
    }
    const double value = static_cast<double>(luaL_checknumber(state, index));
    if (std::isnan(value)) {
        luaL_argerror(state, index, "number has no integer representation");
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

namespace {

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

}  // namespace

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
        resultText = ValueText(luaState, -1);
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

void ScriptEngine::RecordError(std::int32_t code) {
    errorCode = code;
    if (luaState == nullptr || lua_gettop(luaState) == 0) {
        lastError.clear();
        return;
    }
    lastError = ValueText(luaState, -1);
    lua_pop(luaState, 1);
}

std::int32_t ScriptEngine::LoadScript(const std::string& text) {
    scriptText.clear();
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    chunkHeld = false;
    chunkText.clear();
    if (!lua_checkstack(luaState, 3)) {
        Fail(kNoRoom);
        return 0;
    }
    const int base = lua_gettop(luaState);
    LoadContext context{&text, LUA_OK};
    int status = Protected(LoadStep, &context, 1);
    if (status == LUA_OK) {
        status = context.status;
    }
    if (status != LUA_OK) {
        RecordError(status);
        lua_settop(luaState, base);
        return 0;
    }
    lua_settop(luaState, base);
    chunkHeld = true;
    chunkText = text;
    scriptText = text;
    return 1;
}

void ScriptEngine::ReportFileError() {
    // The error value is on top; it stays there for RecordError.
    lua_pushcfunction(luaState, AlertStep);
    lua_pushvalue(luaState, -2);
    const int status = Call(1, 1);
    const bool alerted = status == LUA_OK && lua_toboolean(luaState, -1);
    lua_pop(luaState, 1);
    if (alerted) {
        return;
    }
    std::string message;
    if (lua_type(luaState, -1) == LUA_TSTRING || lua_type(luaState, -1) == LUA_TNUMBER) {
        message = ValueText(luaState, -1);
    } else {
        message = std::string("(error object is a ") + luaL_typename(luaState, -1) + " value)";
    }
    message += '\n';
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
}

std::int32_t ScriptEngine::RunFile(const std::string& path) {
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    if (!lua_checkstack(luaState, 4)) {
        Fail(kNoRoom);
        return 0;
    }
    const int base = lua_gettop(luaState);
    FileContext context{path.c_str(), LUA_OK};
    int status = Protected(FileStep, &context, 1);
    RethrowPending(base);
    if (status == LUA_OK) {
        status = context.status;
    }
    if (status == LUA_OK) {
        lua_settop(luaState, base);
        return 1;
    }
    if (status < LUA_ERRRUN || status > LUA_ERRFILE) {
        lua_settop(luaState, base);
        Fail(kUnknownException);
        errorCode = LUA_ERRRUN;
        std::fprintf(stderr, "%s\n", kUnknownException);
        return 0;
    }
    ReportFileError();
    RethrowPending(base);
    RecordError(status);
    lua_settop(luaState, base);
    return 0;
}

std::int32_t ScriptEngine::Execute() {
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    if (scriptText.empty()) {
        Fail(kNoScript);
        return 0;
    }
    if (!lua_checkstack(luaState, 3)) {
        Fail(kNoRoom);
        return 0;
    }
    const int base = lua_gettop(luaState);
    if (!chunkHeld || chunkText != scriptText) {
        const std::string text = scriptText;
        chunkHeld = false;
        LoadContext context{&text, LUA_OK};
        int status = Protected(LoadStep, &context, 1);
        if (status == LUA_OK) {
            status = context.status;
        }
        if (status != LUA_OK) {
            RecordError(status);
            lua_settop(luaState, base);
            return 0;
        }
        lua_settop(luaState, base);
        chunkHeld = true;
        chunkText = text;
    }
    lua_rawgetp(luaState, LUA_REGISTRYINDEX, &kChunkKey);
    int status = Call(0, 0);
    RethrowPending(base);
    if (status != LUA_OK) {
        if (status < LUA_ERRRUN || status > LUA_ERRFILE) {
            lua_settop(luaState, base);
            Fail(kUnknownException);
            errorCode = LUA_ERRRUN;
            return 0;
        }
        RecordError(status);
        lua_settop(luaState, base);
        return 0;
    }
    lua_settop(luaState, base);
    return 1;
}

std::string ScriptEngine::LastError() {
    return lastError;
}

std::int32_t ScriptEngine::ErrorCode() {
    return errorCode;
}

void ScriptEngine::Shutdown() {
    CloseState();
}

// Drops what the engine knew about the state it has just closed.
void ScriptEngine::ForgetState() {
    chunkHeld = false;
    chunkText.clear();
    nameReferences.clear();
    nextNameSlot = 0;
}

std::int32_t ScriptEngine::IsStarted() {
    return started;
}

void ScriptEngine::Fail(const std::string& message) {
    lastError = message;
    errorCode = 0;
}

int ScriptEngine::Protected(lua_CFunction step, void* context, int resultCount) {
    lua_pushcfunction(luaState, step);
    lua_pushlightuserdata(luaState, context);
    return Call(1, resultCount);
}

int ScriptEngine::Call(int argumentCount, int resultCount) {
    ++running;
    const int status = lua_pcall(luaState, argumentCount, resultCount, 0);
    --running;
    return status;
}

// Closes the state unless a script is running in it (a registered function
// or a finalizer asked for it): closing it then would pull the stack from
// under the running code. A RuntimeError raised by a finalizer while the
// state closes still leaves here.
bool ScriptEngine::CloseState() {
    if (running > 0) {
        Fail(kStillRunning);
        return false;
    }
    if (luaState != nullptr) {
        lua_close(luaState);
        luaState = nullptr;
    }
    ForgetState();
    started = 0;
    if (pendingError) {
        std::exception_ptr error = std::move(pendingError);
        pendingError = nullptr;
        std::rethrow_exception(error);
    }
    return true;
}

void ScriptEngine::RethrowPending(int base) {
    if (!pendingError) {
        return;
    }
    lua_settop(luaState, base);
    std::exception_ptr error = std::move(pendingError);
    pendingError = nullptr;
    std::rethrow_exception(error);
}
