/*
 * Registers small native callbacks with the script engine and checks how Lua arguments convert,
 * how results come back and how failures surface. SetUp installs the shared callbacks and a Lua
 * function, eval, that compiles and runs an expression; most tests pass expressions to it and then
 * read the engine's result and error accessors. The callbacks capture nothing, so they reach the
 * engine through `current` and count destructions in a static member. Each failure test ends in an
 * error code and message held by the engine, not in a C++ exception.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "platform/core/runtime_error.h"
#include "script/toolkit_failure.h"

using namespace lawyer2d;

using testing::HasSubstr;

namespace {

class HostFunctionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is static and outlives the fixture object, so a count from an earlier test
        // in this process would carry over without this reset.
        destroyed = 0;
        engine->RegisterFunction(
            [](lua_State* state) {
                current->PushNumber(state, current->ArgInt(state, 1));
                return 1;
            },
            "int");
        engine->RegisterFunction(
            [](lua_State* state) {
                current->PushNumber(state, current->ArgNumber(state, 1));
                return 1;
            },
            "number");
        engine->RegisterFunction(
            [](lua_State* state) {
                current->PushText(state, current->ArgText(state, 1));
                return 1;
            },
            "text");
        engine->RegisterFunction(
            [](lua_State* state) {
                current->PushBool(state, current->ArgInt(state, 1));
                current->PushText(state, "second");
                // The return value is the number of results handed to Lua, in the order pushed:
                // select(2, pair(5)) gives "second", while pair(0) reads back as its first value,
                // false.
                return 2;
            },
            "pair");
        // Holds a heap-allocated text while its argument check fails.
        engine->RegisterFunction(
            [](lua_State* state) {
                // Built before ArgNumber runs, so a failed check leaves a live object in this
                // frame. An error that jumped past the frame with longjmp would skip its
                // destructor.
                Counted local{std::string(100, 'x')};
                current->PushNumber(state, current->ArgNumber(state, 1) + static_cast<double>(local.text.size()));
                return 1;
            },
            "checked");
        // The explicit int return type is needed because a body that only throws would deduce
        // void. The first text becomes the Lua error; the second is read back through
        // LastToolkitFailure().
        engine->RegisterFunction(
            [](lua_State*) -> int { throw RuntimeError("GraphicPile: No picture named Run Up999", "the cause"); },
            "fatal");
        engine->RegisterFunction([](lua_State*) -> int { throw std::out_of_range("index 9 of 3"); }, "overrun");
        // The added 'return ' makes an expression a whole chunk, and assert turns a compile
        // failure into an error carrying its message. The closing call is returned directly, so
        // all its values pass through.
        Run("function eval(code) return assert(load('return ' .. code))() end");
    }

    // Any destruction counts, copies included, so the expected totals rely on one object being
    // made for each call to checked.
    struct Counted {
        std::string text;
        ~Counted() { ++destroyed; }
    };
    static inline int destroyed = 0;
};

TEST_F(HostFunctionTest, ArgumentConversions) {
    // Integers truncate toward zero and clamp to the 32-bit range: -3.7 gives -3, 1e12 gives
    // 2147483647. Whole doubles go back to Lua as integers. Text of a float has 14 significant
    // digits and no ".0", so 6 / 2 is "3" and 2^53 is "9.007199254741e+15", while math.maxinteger
    // keeps all its digits.
    const struct {
        const char* code;
        // In these rows 0 is a number, 1 a text and 2 a boolean; the field that does not apply is
        // expected to be 0.0 or empty.
        int kind;
        double number;
        const char* text;
    } cases[] = {
        {"int(3.7)", 0, 3.0, ""},
        {"int(-3.7)", 0, -3.0, ""},
        {"int('12')", 0, 12.0, ""},
        {"int(' 4.9 ')", 0, 4.0, ""},
        {"int(1e12)", 0, 2147483647.0, ""},
        {"int(-1e12)", 0, -2147483648.0, ""},
        {"int(math.huge)", 0, 2147483647.0, ""},
        {"int(math.mininteger)", 0, -2147483648.0, ""},
        {"number('0x10')", 0, 16.0, ""},
        {"number(2.25)", 0, 2.25, ""},
        {"math.type(number(3))", 1, 0.0, "integer"},
        {"math.type(number(0.5))", 1, 0.0, "float"},
        {"'<' .. text(3) .. '>'", 1, 0.0, "<3>"},
        {"'<' .. text(6 / 2) .. '>'", 1, 0.0, "<3>"},
        {"'<' .. text(1 / 3) .. '>'", 1, 0.0, "<0.33333333333333>"},
        {"'<' .. text(2^53) .. '>'", 1, 0.0, "<9.007199254741e+15>"},
        {"'<' .. text(math.maxinteger) .. '>'", 1, 0.0, "<9223372036854775807>"},
        {"text('word')", 1, 0.0, "word"},
        {"select(2, pair(5))", 1, 0.0, "second"},
        {"pair(0)", 2, 0.0, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(CallWithText("eval", c.code), 1) << c.code << ": " << engine->LastError();
        EXPECT_EQ(engine->ResultKind(), c.kind) << c.code;
        // Exact comparison works because every expected number has an exact double representation.
        EXPECT_EQ(engine->ResultNumber(), c.number) << c.code;
        EXPECT_EQ(engine->ResultText(), c.text) << c.code;
    }
}

TEST_F(HostFunctionTest, ArgumentErrorsFailTheCall) {
    // NaN is refused although infinity is clamped: int(0/0) fails, int(math.huge) does not. An
    // absent argument and an explicit nil are told apart as "no value" and "nil".
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"number()", "bad argument #1 to 'number' (number expected, got no value)"},
        {"number('ten')", "bad argument #1 to 'number' (number expected, got string)"},
        {"int({})", "bad argument #1 to 'int' (number expected, got table)"},
        {"int(0/0)", "bad argument #1 to 'int' (number has no integer representation)"},
        {"text(nil)", "bad argument #1 to 'text' (string expected, got nil)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CallWithText("eval", c.code), 0) << c.code;
        EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN) << c.code;
        EXPECT_THAT(engine->LastError(), HasSubstr(c.message)) << c.code;
    }
    // Called directly, without a Lua function between.
    engine->ClearCall();
    // The function name is left out of the expected text, since Lua derives it from the calling
    // code and there is no Lua caller here.
    EXPECT_EQ(engine->CallFunction("number", 1), 0);
    EXPECT_THAT(engine->LastError(), HasSubstr("bad argument #1"));
    // And from a script's main body.
    Run("ok = 1");
    // Loading only compiles, so it succeeds; the bad argument shows up when Execute runs the
    // chunk.
    ASSERT_EQ(engine->LoadScript("number()"), 1);
    EXPECT_EQ(engine->Execute(), 0);
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
    EXPECT_THAT(engine->LastError(), HasSubstr("bad argument #1 to 'number'"));
}

TEST_F(HostFunctionTest, ArgumentErrorRunsTheFunctionsDestructors) {
    ASSERT_EQ(CallWithText("eval", "checked(1)"), 1);
    // The argument 1 plus the 100 characters of the local text.
    EXPECT_EQ(engine->ResultNumber(), 101.0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(CallWithText("eval", "checked({})"), 0);
    EXPECT_THAT(engine->LastError(), HasSubstr("bad argument #1 to 'checked'"));
    // The count moves from 1 to 2 although the call failed, so the local was destroyed on the
    // error path too.
    EXPECT_EQ(destroyed, 2);
}

// A toolkit failure in a registered function is one Lua error with the
// toolkit's exact message, whichever way the script meets it, and never an
// exception out of the engine.
TEST_F(HostFunctionTest, ToolkitRuntimeErrorIsALuaErrorWithItsExactMessage) {
    const std::string message = "GraphicPile: No picture named Run Up999";
    // Each form returns false and the message, and select(2, ...) picks the message. The coroutine
    // raises the error on a separate Lua thread, and the xpcall handler returns what it was given.
    const char* const caught[] = {
        "select(2, pcall(fatal))",
        "select(2, coroutine.resume(coroutine.create(fatal)))",
        "select(2, xpcall(fatal, function(m) return m end))",
    };
    for (const char* code : caught) {
        // The script caught the error itself, so the outer call succeeds and the message is an
        // ordinary result.
        ASSERT_EQ(CallWithText("eval", code), 1) << code << ": " << engine->LastError();
        EXPECT_EQ(engine->ResultText(), message) << code;
    }
    EXPECT_EQ(CallWithText("eval", "fatal()"), 0);
    // Equality, not a substring match: no script name or line number may be put before the
    // message.
    EXPECT_EQ(engine->LastError(), message);
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
    EXPECT_EQ(LastToolkitFailure().cause, "the cause");
    ASSERT_EQ(engine->LoadScript("fatal()"), 1);
    EXPECT_EQ(engine->Execute(), 0);
    EXPECT_EQ(engine->LastError(), message);
    // A failed Execute must leave nothing on the Lua stack, or leftovers would pile up over
    // repeated failures.
    EXPECT_EQ(lua_gettop(engine->luaState), 0);
    // The engine works on after it.
    EXPECT_EQ(CallWithText("eval", "int(8)"), 1);
    EXPECT_EQ(engine->ResultNumber(), 8.0);
}

TEST_F(HostFunctionTest, TheStateStaysOpenWhileAScriptRunsInIt) {
    engine->RegisterFunction(
        [](lua_State* state) {
            // Closing the state here would free the stack this callback is running on. The engine
            // refuses and records an error, which is still readable after the Start that follows.
            current->Shutdown();
            current->Start();
            current->PushText(state, current->LastError());
            return 1;
        },
        "stop");
    ASSERT_EQ(CallWithText("eval", "stop()"), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultText(), "ScriptEngine: Cannot close the Lua state while a script runs in it");
    EXPECT_EQ(engine->IsStarted(), 1);
    ASSERT_EQ(CallWithText("eval", "int(2)"), 1);
}

TEST_F(HostFunctionTest, ToolkitRuntimeErrorFromAFinalizerStaysInLua) {
    // The global keeps the table reachable, so its finalizer runs when Shutdown closes the state,
    // and the exception is thrown during that close.
    Run("keep = setmetatable({}, {__gc = function() fatal() end})");
    EXPECT_NO_THROW(engine->Shutdown());
    EXPECT_EQ(engine->IsStarted(), 0);
    EXPECT_EQ(engine->luaState, nullptr);
}

TEST_F(HostFunctionTest, OtherExceptionsAreScriptFailures) {
    EXPECT_EQ(CallWithText("eval", "overrun()"), 0);
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
    // The Lua error is the exception's what() text, again without a position.
    EXPECT_EQ(engine->LastError(), "index 9 of 3");
    ASSERT_EQ(CallWithText("eval", "select(2, pcall(overrun))"), 1);
    EXPECT_EQ(engine->ResultText(), "index 9 of 3");
}

// A registered function may call back into the script, whether it runs from
// Execute or from a CallFunction, and such calls may nest until Lua's limit
// on C calls ends them with an error.
TEST_F(HostFunctionTest, RegisteredFunctionsCallBackIntoTheScript) {
    engine->RegisterFunction(
        [](lua_State* state) {
            const double depth = current->ArgNumber(state, 1);
            current->ClearCall();
            current->AddNumberArg(depth + 1);
            const bool called = current->CallFunction("recurse", 1) == 1;
            // A failed inner call becomes -depth, an ordinary number that the outer levels hand
            // back unchanged. The final result therefore tells how deep the nesting got.
            current->PushNumber(state, called ? current->ResultNumber() : -depth);
            return 1;
        },
        "again");
    Run("function recurse(n) if n >= limit then return n end return again(n) end\n"
        "function start(n) return again(n) end\n"
        "limit = 5 fromScript = again(0)");
    EXPECT_EQ(CallWithText("eval", "fromScript"), 1) << engine->LastError();
    // again(0) calls recurse(1), which calls again(1), and so on until recurse(5) meets the limit;
    // the 5 then returns through every level.
    EXPECT_EQ(engine->ResultNumber(), 5.0);
    engine->ClearCall();
    engine->AddNumberArg(1);
    ASSERT_EQ(engine->CallFunction("start", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultNumber(), 5.0);

    // Without a limit the innermost call fails with Lua's C stack overflow,
    // and each level above it still returns.
    Run("limit = math.huge");
    engine->ClearCall();
    engine->AddNumberArg(1);
    ASSERT_EQ(engine->CallFunction("start", 1), 1) << engine->LastError();
    EXPECT_LT(engine->ResultNumber(), -10.0);
    // The outer calls that succeed afterwards leave the innermost call's error text in place.
    EXPECT_THAT(engine->LastError(), HasSubstr("stack overflow"));
}

} // namespace
