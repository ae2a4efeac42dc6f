/*
 * Runs Lua scripts that do not parse, raise odd errors, use up the stack or memory, or try to load
 * precompiled code, and checks that ScriptEngine reports them by code and message. The table from
 * Cases() goes through both ways in: LoadScript followed by Execute, and RunFile, which does both.
 * These return 1 for success and 0 for failure, after which ErrorCode() and LastError() tell what
 * happened. ExpectUsable then runs a good script on the same engine, since a failure must not
 * spoil it for later use. The last test lowers a limit of the whole process and so works in forked
 * children.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#include <string>
#include <vector>

#include "script/script_engine.h"
#include "support/sanitizer.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

using testing::AnyOf;
using testing::Eq;
using testing::HasSubstr;
using testing::Matcher;

// One script and the ways it may end. The text is run both from memory and from a file, so it must
// not depend on where it came from.
struct Case {
    const char* name;
    std::string text;
    // Codes the run may end with: LUA_OK for a script that completes.
    std::vector<int> codes;
    // Compared with LastError() only when the run failed; for a script that completes it plays no
    // part.
    Matcher<std::string> message;
};

// Every byte of a precompiled function changed in turn, each version loaded
// and run: unchecked, these crash Lua.
const char* const kDamagedChunks = R"(
local function g(a, b) local t = {a, b} return t[1] + t[2] end
local d = string.dump(g)
for i = 1, #d do
  local bad = d:sub(1, i - 1) .. string.char((d:byte(i) + 77) % 256) .. d:sub(i + 1)
  local f = load(bad, "x", "b")
  if f then pcall(f, 1, 2) end
end)";

// dofile raises its error and needs pcall, while loadfile returns nil and a message. The assert
// makes sure that both refused, and the closing error passes both messages out to the case's
// matcher. The temporary file is removed before the assert, so it goes even when that fails.
const char* const kPrecompiledFile = R"(
local path = os.tmpname()
local file = io.open(path, "wb") file:write(string.dump(function() return 1 end)) file:close()
local ran, fromDofile = pcall(dofile, path)
local loaded, fromLoadfile = loadfile(path, "b")
os.remove(path)
assert(not ran and loaded == nil)
error(fromDofile .. " / " .. fromLoadfile))";

// An error value that is a table or nil has no text, so its message is expected to be empty. The
// two scripts that build large strings (2^27 bytes is 128 MiB) may complete or run out of memory
// depending on the machine, so they accept either code.
std::vector<Case> Cases() {
    return {
        {"syntax error", "x = = 1", {LUA_ERRSYNTAX}, HasSubstr("unexpected symbol")},
        {"unfinished string", "s = 'no end", {LUA_ERRSYNTAX}, HasSubstr("unfinished string")},
        {"error object that is a table", "error({code = 1})", {LUA_ERRRUN}, Eq("")},
        {"error with no message", "error()", {LUA_ERRRUN}, Eq("")},
        {"deep recursion",
         "local function f(n) return 1 + f(n + 1) end\nf(1)",
         {LUA_ERRRUN},
         HasSubstr("stack overflow")},
        {"deep recursion through C",
         "local t = setmetatable({}, {__index = function(t, k) return t[k] end})\nreturn t.x",
         {LUA_ERRRUN},
         HasSubstr("stack overflow")},
        {"100 MB by table.concat",
         "local s = string.rep('x', 1e6) local t = {} for i = 1, 100 do t[#t + 1] = s end s = table.concat(t)\n"
         "assert(#s == 100000000)",
         {LUA_OK, LUA_ERRMEM},
         AnyOf(Eq(""), HasSubstr("not enough memory"))},
        {"128 MB by doubling",
         "local s = 'x' for i = 1, 27 do s = s .. s end assert(#s == 2^27)",
         {LUA_OK, LUA_ERRMEM},
         AnyOf(Eq(""), HasSubstr("not enough memory"))},
        {"precompiled chunk through load",
         "local f, message = load(string.dump(function(a, b) return a + b end))\nassert(f == nil) error(message)",
         {LUA_ERRRUN},
         HasSubstr("attempt to load a binary chunk")},
        {"damaged precompiled chunks", kDamagedChunks, {LUA_OK}, Eq("")},
        {"precompiled file through dofile and loadfile",
         kPrecompiledFile,
         {LUA_ERRRUN},
         HasSubstr("attempt to load a binary chunk")},
        {"text chunks still load",
         "assert(load('return x', 'n', 't', {x = 5})() == 5 and load('return 1')() == 1 and load(function() end))",
         {LUA_OK},
         Eq("")},
        {"a string beyond Lua's limit",
         "local s = string.rep('x', 2^41)",
         {LUA_ERRRUN},
         HasSubstr("resulting string too large")},
    };
}

// The engine still works after whatever the case did, with its stack as it was.
void ExpectUsable(ScriptEngine& engine, const std::string& name) {
    // Anything left on the stack by a failed run would pile up over the engine's life, so it is
    // checked before new work is done.
    EXPECT_EQ(lua_gettop(engine.luaState), 0) << name;
    ASSERT_EQ(engine.LoadScript("function g(a) return a + 1 end"), 1) << name;
    ASSERT_EQ(engine.Execute(), 1) << name;
    engine.ClearCall();
    engine.AddNumberArg(41);
    // The argument 41 must come back as 42, which shows that loading, defining, passing an
    // argument and reading a result all still work.
    ASSERT_EQ(engine.CallFunction("g", 1), 1) << name << ": " << engine.LastError();
    EXPECT_EQ(engine.ResultNumber(), 42) << name;
    lua_gc(engine.luaState, LUA_GCCOLLECT); // let the big strings go before the next case
}

TEST(BadScripts, TextReportsLuasErrorAndNeverEndsTheProgram) {
    for (const Case& c : Cases()) {
        ScriptEngine engine;
        int code = LUA_OK;
        // A script can fail while loading or while running. Execute is tried only after a good
        // load, and a failed load must also leave no script text behind.
        if (engine.LoadScript(c.text) == 0) {
            code = engine.ErrorCode();
            EXPECT_EQ(engine.scriptText, "") << c.name;
        } else if (engine.Execute() == 0) {
            code = engine.ErrorCode();
        }
        // The code is looked up in the list, since some cases allow more than one. LastError() is
        // printed to show what Lua said when the code is not among them.
        EXPECT_THAT(c.codes, testing::Contains(code)) << c.name << ": " << engine.LastError();
        if (code != LUA_OK) {
            EXPECT_THAT(engine.LastError(), c.message) << c.name;
        }
        ExpectUsable(engine, c.name);
    }
}

TEST(BadScripts, FilesReportLuasErrorAndNeverEndTheProgram) {
    TempFolder folder;
    for (const Case& c : Cases()) {
        ScriptEngine engine;
        // Loading and running are one call here, so a syntax error and a run-time error both come
        // back as 0 and differ only in ErrorCode().
        const int result = engine.RunFile(folder.Write("case.lua", c.text));
        const int code = result == 1 ? LUA_OK : engine.ErrorCode();
        EXPECT_THAT(c.codes, testing::Contains(code)) << c.name << ": " << engine.LastError();
        if (code != LUA_OK) {
            EXPECT_THAT(engine.LastError(), c.message) << c.name;
        }
        ExpectUsable(engine, c.name);
    }
    ScriptEngine engine;
    // A missing file has a code of its own and no script text, so it cannot be a row of the table.
    EXPECT_EQ(engine.RunFile(folder / "missing.lua"), 0);
    EXPECT_EQ(engine.ErrorCode(), LUA_ERRFILE);
    ExpectUsable(engine, "missing file");
}

// A 256 MiB error message, with the process under an address-space limit
// that leaves room for Lua to make it but maybe not for a copy: every entry
// point records a memory failure and returns 0, and nothing is thrown.
TEST(BadScripts, AHugeErrorMessageUnderAMemoryLimitIsAMemoryFailure) {
    if (kAddressSanitizer) GTEST_SKIP() << "a build with AddressSanitizer cannot run under an address-space limit";
    TempFolder folder;
    const std::string hugeError = "error(string.rep('x', 2^28))";
    // Written before the fork, so that no child has to make the file under its memory limit.
    const std::string file = folder.Write("huge.lua", hugeError);
    // Room above what the process maps now: too little for Lua to build the
    // message, and enough for Lua but not for a copy of it.
    for (std::uint64_t room : {std::uint64_t{300} << 20, std::uint64_t{700} << 20}) {
        SCOPED_TRACE(testing::Message() << (room >> 20) << " MiB of room");
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2); // RunFile reports the message on standard error
            std::uint64_t pages = 0;
            // The first number in statm is the size of the process in pages. With 4096-byte pages,
            // 10000 of them are 40,960,000 bytes, and 300 MiB of room sets the limit at
            // 355,532,800.
            std::ifstream("/proc/self/statm") >> pages;
            const rlim_t limit = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + room;
            // The hard limit is lowered too, and an ordinary process cannot raise it again, which
            // is why each amount of room gets its own child.
            const rlimit cap{limit, limit};
            if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(9);
            int failed = 0; // one bit for each entry point that did not record a memory failure
            try {
                ScriptEngine engine;
                // The result is judged first, then the stack is emptied and garbage collected. A
                // huge message still held there would use up the room meant for the next entry
                // point.
                const auto MemoryFailure = [&](int result) {
                    const bool right = result == 0 && engine.ErrorCode() == LUA_ERRMEM;
                    lua_settop(engine.luaState, 0);
                    lua_gc(engine.luaState, LUA_GCCOLLECT);
                    return right;
                };
                // Loading must succeed, since the script itself is short; the message is built
                // only when it runs.
                if (engine.LoadScript(hugeError) != 1 || !MemoryFailure(engine.Execute())) failed |= 1;
                // Running this only defines f, so the error waits for CallFunction. Bit 8
                // therefore means that the setup went wrong and not the call being tested.
                if (engine.LoadScript("function f() " + hugeError + " end") != 1 || engine.Execute() != 1) failed |= 8;
                engine.ClearCall();
                if (!MemoryFailure(engine.CallFunction("f", 1))) failed |= 2;
                if (!MemoryFailure(engine.RunFile(file))) failed |= 4;
            } catch (...) {
                _exit(100); // something escaped the engine
            }
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal must
        // stop the test here.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        // The bits add up: 6, for example, means that both CallFunction and RunFile failed to
        // report a memory failure.
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1 Execute, 2 CallFunction, 4 RunFile, 8 setup, 100 an exception left the engine";
    }
}

} // namespace
