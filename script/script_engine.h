#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "script/memory_budget.h"
#include "script/script_argument.h"
#include "script/script_argument_list.h"

namespace lawyer2d {

// A Lua 5.4 interpreter for the program: one Lua state with the base
// (coroutine included), table, io, os, string and math libraries; debug,
// package and utf8 are not opened. The base library's load, loadfile and
// dofile take text only: a precompiled chunk is refused with Lua's message.
//
// Every operation that can fail returns 1 on success and 0 on failure and
// keeps the message in `lastError` and the code in `errorCode`: Lua's status
// (LUA_ERRRUN, LUA_ERRSYNTAX, LUA_ERRMEM, LUA_ERRERR, LUA_ERRFILE), or 0 for
// the engine's own messages. No script failure, bad argument or error value
// ends the program; every Lua call that can raise runs protected.
//
// CallFunction finds the function with lua_getglobal outside a protected
// call while that cannot raise: the name is a string Lua keeps interned, and
// no script has given the globals table a metatable (the engine's
// setmetatable tells it so). C code that gives the globals a metatable on
// `luaState` itself should do it through that setmetatable, so that the
// engine looks up under protection from then on.
//
// No exception leaves the engine. A registered function that throws the
// toolkit's RuntimeError raises one Lua error whose value is exactly the
// RuntimeError's message (no position added), as the bindings do: a script
// catches it with pcall like any other error, and uncaught it fails the
// engine call that ran the script with that message. Its cause is kept as
// the thread's last toolkit failure (script/toolkit_failure.h). Other
// exceptions from a registered function become Lua errors with their message.
//
// Texts are byte strings (UTF-8 in this program) and cross to and from Lua
// whole, zero bytes included; only chunk names and file paths, which Lua
// takes as zero-terminated, stop at the first zero byte.
//
// Numbers are doubles. A whole number within +-2^53 (where doubles and
// integers agree exactly) crosses into Lua as a Lua integer, so a script sees
// 3 and not 3.0; other numbers cross as floats.
//
// Every method leaves the Lua stack of `luaState` as it found it.
class ScriptEngine {
public:
    // Sets the defaults, then calls Start.
    ScriptEngine();
    // Closes the Lua state if it is still open.
    virtual ~ScriptEngine();

    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    static std::shared_ptr<ScriptEngine> Create();

    // Closes the current state (if any) and opens a fresh one: script globals,
    // registered functions and the loaded chunk are gone. Texts, results,
    // error fields and queued arguments stay. `started` is 0 when Lua cannot
    // make a state. Called from a registered function while a script runs,
    // it fails with "ScriptEngine: Cannot close the Lua state while a script
    // runs in it" and the state stays as it is; the same holds for Shutdown.
    virtual void Start();

    // For registered functions: push one result on the state they were given.
    // Nothing is done while the engine is stopped. Runs out of Lua stack only
    // after a million values, which raises Lua's error in the running script.
    virtual void PushText(lua_State* state, const std::string& text);
    virtual void PushNumber(lua_State* state, double value);
    virtual void PushBool(lua_State* state, std::int32_t value);

    // Sets the global `name` to `function`, replacing any global of that name.
    // The function reads its arguments with ArgText/ArgNumber/ArgInt and
    // pushes its results with PushText/PushNumber/PushBool. Nothing is done
    // while stopped or for a null function; a failure (a raising `__newindex`
    // on the globals) is recorded in `lastError`/`errorCode`.
    virtual void RegisterFunction(lua_CFunction function, const std::string& name);

    // Removes the queued arguments and resets the result fields; the error
    // fields stay.
    virtual void ClearCall();

    // Argument `index` (1 is the first) of the running registered function.
    // A wrong type raises Lua's argument error in the script, which unwinds
    // the registered function (its destructors run) and fails the call.
    //  ArgText:   a text, or a number written as "%.14g" (integers in full).
    //  ArgNumber: a number, or a text that converts to one.
    //  ArgInt:    as ArgNumber, the fraction cut toward zero; values beyond
    //             the 32-bit range give the nearest end of it; NaN raises the
    //             argument error "number has no integer representation".
    virtual std::string ArgText(lua_State* state, int index);
    virtual double ArgNumber(lua_State* state, int index);
    virtual std::int32_t ArgInt(lua_State* state, int index);

    // Queue one argument for CallFunction; it stays queued until ClearCall.
    virtual void AddTextArg(const std::string& text);
    virtual void AddNumberArg(double value);
    virtual void AddBoolArg(std::int32_t value);

    // Calls the global `name` with the queued arguments, asking for
    // `resultCount` results (LUA_MULTRET for all). With a result, the topmost
    // one is kept: a number or numeric text as kind 0, a boolean as kind 2,
    // another text as kind 1; other values (nil, tables, ...) and failures
    // leave the result fields as they were. Fails with an engine message (code
    // 0) when `resultCount` is below LUA_MULTRET or when Lua has no stack room
    // for the arguments or the results; nothing is pushed then.
    //
    virtual std::int32_t CallFunction(const std::string& name, std::int32_t resultCount);

    virtual std::int32_t ResultKind();
    virtual double ResultNumber();
    virtual std::int32_t ResultBool();
    virtual std::string ResultText();

    // Stores the failure described by the value on top of the Lua stack (its
    // text, or "" when it is neither a text nor a number) with `code`, and
    // pops that value.
    virtual void RecordError(std::int32_t code);

    // Compiles `text` (as text only; precompiled chunks are refused) without
    // running it. On success `scriptText` = text; on failure it stays "".
    virtual std::int32_t LoadScript(const std::string& text);

    // Compiles the file at `path` (text only) and runs it; its results are
    // dropped. On failure the message is reported to the global function
    // `_ALERT` when the scripts defined one (it gets the error value as it
    // is), otherwise it is written with a line end to standard error; it is
    // also kept in `lastError`. Does not touch `scriptText`.
    virtual std::int32_t RunFile(const std::string& path);

    // Runs the script of the last successful LoadScript. Each Execute runs it
    // again from the start, as often as it is called. After a new Start, or
    // when `scriptText` was changed by hand, the text in `scriptText` is
    // compiled again first, so Execute always runs `scriptText`.
    virtual std::int32_t Execute();

    virtual std::string LastError();
    virtual std::int32_t ErrorCode();

    // Closes the Lua state; the engine is stopped until the next Start.
    virtual void Shutdown();
    virtual std::int32_t IsStarted();

    // The host's way out of a script that runs too long: `check` is asked
    // every kInterruptInstructions instructions of Lua code (not while a C
    // function runs), and a non-empty answer is raised as a Lua error with
    // that message where the script was (its file and line in front). While
    // it says stop it is asked at every instruction, so a pcall in the script
    // cannot hold the stop. Kept across Start; an empty function removes it.
    // An exception from `check` counts as an empty answer.
    static constexpr int kInterruptInstructions = 10000;
    void SetInterruptCheck(std::function<std::string()> check);

    // The bytes the Lua state may hold. Past them the script gets Lua's memory
    // error ("not enough memory", code LUA_ERRMEM) while the process still has
    // room to report it. Kept across Start; by default half of what is left
    // of the physical memory and of an address-space limit when a state starts.
    void SetMemoryLimit(std::size_t bytes);
    std::size_t MemoryLimit() const { return budget.limit; }

    std::int32_t started = 0;
    std::string scriptText;
    std::string lastError;
    std::int32_t errorCode = 0;
    lua_State* luaState = nullptr;
    ScriptArgumentList arguments;
    std::string resultText;
    double resultNumber = 0.0;
    std::int32_t resultBool = 0;
    std::int32_t resultKind = -1;

private:
    friend struct ScriptEngineAccess;

    // A global name the engine keeps ready as a Lua string.
    struct CallName {
        std::string text;
        int ref = LUA_NOREF;
        // Lua interns this text (every push of it gives the anchored string)
        // and it has no zero byte, so lua_getglobal of it allocates nothing.
        bool interned = false;
    };

    void Fail(const std::string& message);
    int Protected(lua_CFunction step, void* context, int resultCount);
    int Protected(lua_State* state, lua_CFunction step, void* context, int resultCount);
    int Call(int argumentCount, int resultCount);
    int Call(lua_State* state, int argumentCount, int resultCount);
    bool CloseState();
    void ReportFileError();
    void ForgetState();
    void QueueArgument(std::int32_t kind, double number, std::int32_t boolean, const std::string* text);
    void QueueNewArgument(std::int32_t kind, double number, std::int32_t boolean, const std::string* text);
    int CallFast(const std::string& name, int resultCount);
    int CallInState(const std::string& name, int resultCount);
    int FinishCall(lua_State* state, int base, int status, int resultCount);
    void ForgetCallNames();
    const CallName* FindCallName(const std::string& name);
    const CallName* KeepCallName(const std::string& name);
    bool HoldChunk(const std::string& text);
    bool KeepResult(lua_State* state); // false: a text result too large to keep, recorded as a memory failure

    static void InterruptHook(lua_State* state, lua_Debug* where);
    void InstallInterruptHook();

    std::function<std::string()> interruptCheck;
    std::size_t memoryLimit = 0; // 0: the default, worked out at each Start
    script_detail::MemoryBudget budget;

    // The text the chunk held in the registry was compiled from.
    std::string chunkText;
    bool chunkHeld = false;
    // How many protected calls into the state are under way.
    int running = 0;

    // The Lua strings of recent global names, anchored in the registry, so a
    // call finds its function without making a Lua string.
    std::vector<CallName> callNames;
    std::size_t nextCallName = 0;
    // Whether a script may have given the globals table a metatable since
    // the state opened (set by the libraries' setmetatable).
    bool globalsMetatableSeen = false;
};

} // namespace lawyer2d
