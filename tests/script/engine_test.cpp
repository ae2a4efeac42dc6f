/*
 * Drives a Lua script engine through its public calls: load a text, execute it, queue arguments,
 * call a global by name, then read back the result or the last error. Each fixture test gets a
 * freshly started engine and fails if values are left on its Lua stack, so stack balance is
 * checked even where a test does not mention it. Queued arguments, results and error text outlive
 * a call, which is why loops here clear the call before queueing again. The last test uses a
 * derived engine without the fixture and checks the stack itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// These texts come from the engine, not from Lua. Where a test checks the code beside one of them
// it expects 0, while Lua's own failures carry a Lua status such as LUA_ERRRUN.
const char* const kNotStarted = "ScriptEngine: Engine is not started";
const char* const kNoScript = "ScriptEngine: No script text to execute";
const char* const kNoRoom = "ScriptEngine: Not enough Lua stack room for the call";

TEST_F(EngineTest, NewEngineIsStartedWithDefaults) {
    EXPECT_EQ(engine->IsStarted(), 1);
    EXPECT_NE(engine->luaState, nullptr);
    // Kind -1 means no result is held; 0 is a number, 1 a text and 2 a boolean.
    EXPECT_EQ(engine->ResultKind(), -1);
    EXPECT_EQ(engine->ResultNumber(), 0.0);
    EXPECT_EQ(engine->ResultBool(), 0);
    EXPECT_EQ(engine->ResultText(), "");
    EXPECT_EQ(engine->LastError(), "");
    EXPECT_EQ(engine->ErrorCode(), 0);
    EXPECT_EQ(engine->scriptText, "");
    EXPECT_TRUE(engine->arguments.empty());
}

TEST_F(EngineTest, OpensOnlyTheChosenLibraries) {
    // Looking the name up through _G makes an absent library answer the text "nil" instead of
    // raising an error, so present and absent names share one table of cases.
    Run("function kind(name) return type(_G[name]) end");
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"coroutine", "table"}, {"table", "table"}, {"io", "table"},       {"os", "table"},
        {"string", "table"},    {"math", "table"},  {"print", "function"}, {"pcall", "function"},
        {"debug", "nil"},       {"package", "nil"}, {"utf8", "nil"},       {"require", "nil"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(CallWithText("kind", c.name), 1) << engine->LastError();
        EXPECT_EQ(engine->ResultText(), c.type) << c.name;
    }
}

TEST_F(EngineTest, EngineMessagesForNothingToRun) {
    EXPECT_EQ(engine->Execute(), 0);
    EXPECT_EQ(engine->LastError(), kNoScript);
    EXPECT_EQ(engine->ErrorCode(), 0);

    // The empty script compiles, but leaves nothing to execute.
    EXPECT_EQ(engine->LoadScript(""), 1);
    // Empty text stands for "no script" as well, so Execute refuses it even though LoadScript
    // reported success.
    EXPECT_EQ(engine->scriptText, "");
    EXPECT_EQ(engine->Execute(), 0);
    EXPECT_EQ(engine->LastError(), kNoScript);
}

TEST_F(EngineTest, SyntaxErrorLeavesNoScript) {
    // A good script is loaded first, so that the checks below show a failed load dropping the
    // earlier text instead of leaving it ready to run.
    Run("loaded = 1");
    EXPECT_EQ(engine->LoadScript("x = = 1"), 0);
    EXPECT_EQ(engine->scriptText, "");
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRSYNTAX);
    EXPECT_THAT(engine->LastError(), StartsWith("[string \"x = = 1\"]:1:"));
    EXPECT_EQ(engine->Execute(), 0);
    EXPECT_EQ(engine->LastError(), kNoScript);
}

TEST_F(EngineTest, PrecompiledChunksAreRefused) {
    Run("function dumped() return string.dump(function() return 1 end) end");
    // string.dump returns a compiled chunk as a string. The kind is checked before the bytes go
    // back into LoadScript, so the refusal is known to concern a real chunk.
    ASSERT_EQ(engine->CallFunction("dumped", 1), 1);
    ASSERT_EQ(engine->ResultKind(), 1);
    EXPECT_EQ(engine->LoadScript(engine->ResultText()), 0);
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRSYNTAX);
    EXPECT_THAT(engine->LastError(), HasSubstr("binary chunk"));
}

TEST_F(EngineTest, ExecuteRunsTheLoadedScriptEachTime) {
    ASSERT_EQ(engine->LoadScript("runs = (runs or 0) + 1 function count() return runs end"), 1);
    ASSERT_EQ(engine->Execute(), 1);
    // A failed call empties nothing that Execute depends on.
    EXPECT_EQ(engine->CallFunction("undefined", 1), 0);
    ASSERT_EQ(engine->Execute(), 1);
    ASSERT_EQ(engine->CallFunction("count", 1), 1);
    // The global survives between runs in the same state: the first Execute sets runs to 1 and the
    // second makes it 2.
    EXPECT_EQ(engine->ResultNumber(), 2.0);

    // The latest LoadScript is the one that runs.
    ASSERT_EQ(engine->LoadScript("runs = 100"), 1);
    // Loading does not run anything. From runs = 2 this script gives 4; had the replaced script
    // run first, the answer would be 200.
    ASSERT_EQ(engine->LoadScript("runs = runs * 2"), 1);
    ASSERT_EQ(engine->Execute(), 1);
    // count was defined by the first script and is still callable, because loading another text
    // leaves the globals alone.
    ASSERT_EQ(engine->CallFunction("count", 1), 1);
    EXPECT_EQ(engine->ResultNumber(), 4.0);
}

TEST_F(EngineTest, ShutdownThenStartGivesAFreshState) {
    Run("function answer() return 42 end");
    engine->Shutdown();
    EXPECT_EQ(engine->IsStarted(), 0);
    EXPECT_EQ(engine->luaState, nullptr);

    // A stopped engine fails every run, queues arguments, and pushes nothing.
    EXPECT_EQ(engine->CallFunction("answer", 1), 0);
    EXPECT_EQ(engine->LastError(), kNotStarted);
    EXPECT_EQ(engine->ErrorCode(), 0);
    // The message stays until something replaces it, so it is emptied by hand to prove that the
    // next call writes its own.
    engine->lastError.clear();
    EXPECT_EQ(engine->LoadScript("x = 1"), 0);
    EXPECT_EQ(engine->scriptText, "");
    EXPECT_EQ(engine->LastError(), kNotStarted);
    engine->lastError.clear();
    EXPECT_EQ(engine->Execute(), 0);
    EXPECT_EQ(engine->LastError(), kNotStarted);
    engine->lastError.clear();
    EXPECT_EQ(engine->RunFile("any.lua"), 0);
    EXPECT_EQ(engine->LastError(), kNotStarted);
    engine->RegisterFunction([](lua_State*) { return 0; }, "f");
    // The queue is held outside the Lua state, so it accepts an argument while the engine is
    // stopped.
    engine->AddNumberArg(1);
    EXPECT_EQ(engine->arguments.size(), 1u);

    engine->Start();
    EXPECT_EQ(engine->IsStarted(), 1);
    // The function went away with the old state. The failure is now Lua's runtime error for
    // calling nil, no longer the engine's "not started" message.
    EXPECT_EQ(engine->CallFunction("answer", 1), 0);
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
    EXPECT_THAT(engine->LastError(), HasSubstr("nil value"));
}

TEST_F(EngineTest, ExecuteAfterStartRunsScriptTextInTheNewState) {
    Run("runs = (runs or 0) + 1 function count() return runs end");
    ASSERT_EQ(engine->Execute(), 1);
    // Start on a running engine replaces the state but keeps scriptText, so Execute can run the
    // same script again without a new load.
    engine->Start();
    ASSERT_EQ(engine->scriptText, "runs = (runs or 0) + 1 function count() return runs end");
    ASSERT_EQ(engine->Execute(), 1) << engine->LastError();
    ASSERT_EQ(engine->CallFunction("count", 1), 1);
    // The old state had counted to 2. A count of 1, not 3, shows that the script ran in an empty
    // state.
    EXPECT_EQ(engine->ResultNumber(), 1.0);
}

TEST_F(EngineTest, CallingAnUndefinedGlobalKeepsTheArguments) {
    engine->AddNumberArg(1);
    engine->AddTextArg("two");
    EXPECT_EQ(engine->CallFunction("nowhere", 1), 0);
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
    EXPECT_THAT(engine->LastError(), HasSubstr("attempt to call a nil value"));
    // A failed call does not consume the queue; the caller must clear it before queueing arguments
    // for another call.
    EXPECT_EQ(engine->arguments.size(), 2u);
    EXPECT_EQ(engine->ResultKind(), -1);
}

TEST_F(EngineTest, QueuedArgumentsArePassedUntilCleared) {
    Run(R"(
        function describe(...)
            local parts = {}
            for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
            return table.concat(parts, ",")
        end)");
    engine->AddNumberArg(3);
    engine->AddNumberArg(2.5);
    // Negative zero must stay a float, since an integer zero would lose the sign; it shows as
    // "-0.0".
    engine->AddNumberArg(-0.0);
    engine->AddTextArg("a");
    // A nonzero value counts as true, so 7 arrives as true and not as a number.
    engine->AddBoolArg(7);
    engine->AddBoolArg(0);
    // The second pass queues nothing and must give the same text, which shows that a successful
    // call leaves the arguments in place.
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
        EXPECT_EQ(engine->ResultText(), "3,2.5,-0.0,a,true,false");
    }
    engine->ClearCall();
    EXPECT_TRUE(engine->arguments.empty());
    ASSERT_EQ(engine->CallFunction("describe", 1), 1);
    // The kind tells an empty text that was returned from no result at all; ResultText is "" in
    // both cases.
    EXPECT_EQ(engine->ResultKind(), 1);
    EXPECT_EQ(engine->ResultText(), "");
}

TEST_F(EngineTest, WholeNumbersCrossAsIntegers) {
    Run("function describe(x) return math.type(x) .. ' ' .. tostring(x) end");
    // Whole values up to 2^53 in size cross as Lua integers, and others as floats. Negative zero
    // is the exception below that limit, and 2^53 + 2 stays a float although it is whole.
    // math.type is shown beside the value because the printed digits of a float are rounded.
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {3.0, "integer 3"},
        {-7.0, "integer -7"},
        {0.0, "integer 0"},
        {-0.0, "float -0.0"},
        {2.5, "float 2.5"},
        {0.5, "float 0.5"},
        {1e-300, "float 1e-300"},
        {4503599627370497.0, "integer 4503599627370497"}, // 2^52 + 1
        {4503599627370495.5, "float 4.5035996273705e+15"}, // 2^52 - 0.5
        {9007199254740992.0, "integer 9007199254740992"}, // 2^53
        {-9007199254740992.0, "integer -9007199254740992"},
        {9007199254740994.0, "float 9.007199254741e+15"}, // 2^53 + 2
        {1e300, "float 1e+300"},
        {std::numeric_limits<double>::infinity(), "float inf"},
        {-std::numeric_limits<double>::infinity(), "float -inf"},
    };
    for (const auto& c : cases) {
        engine->ClearCall();
        engine->AddNumberArg(c.value);
        ASSERT_EQ(engine->CallFunction("describe", 1), 1) << c.value << ": " << engine->LastError();
        EXPECT_EQ(engine->ResultText(), c.shown) << c.value;
    }
    engine->ClearCall();
    engine->AddNumberArg(std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
    // The printed form of NaN varies between platforms, including its sign, so the text is matched
    // in parts.
    EXPECT_THAT(engine->ResultText(), StartsWith("float "));
    EXPECT_THAT(engine->ResultText(), HasSubstr("nan"));
}

TEST_F(EngineTest, ResultKinds) {
    Run("function give(code) return load(code)() end");
    // resultCount is what the caller asks for, not what the code returns. Asking for 1 when
    // nothing is returned makes Lua supply nil, which gives kind -1, and asking for 0 discards the
    // 5.
    const struct {
        const char* code;
        int resultCount;
        int kind;
        double number;
        const char* text;
        int boolean;
    } cases[] = {
        {"return 7.5", 1, 0, 7.5, "", 0},
        {"return '12'", 1, 0, 12.0, "", 0}, // a numeric text is a number
        {"return 'twelve'", 1, 1, 0.0, "twelve", 0},
        {"return true", 1, 2, 0.0, "", 1},
        {"return false", 1, 2, 0.0, "", 0},
        {"return nil", 1, -1, 0.0, "", 0},
        {"return", 1, -1, 0.0, "", 0},
        {"return {}", 1, -1, 0.0, "", 0},
        {"return 1, 'two'", 2, 1, 0.0, "two", 0}, // the topmost result is kept
        {"return 1, 'two'", LUA_MULTRET, 1, 0.0, "two", 0},
        {"return", LUA_MULTRET, -1, 0.0, "", 0},
        {"return 5", 0, -1, 0.0, "", 0},
    };
    for (const auto& c : cases) {
        // Clearing also resets the stored result. Without it "return nil" would still show the
        // boolean left by the case before it.
        engine->ClearCall();
        engine->AddTextArg(c.code);
        ASSERT_EQ(engine->CallFunction("give", c.resultCount), 1) << c.code << ": " << engine->LastError();
        EXPECT_EQ(engine->ResultKind(), c.kind) << c.code;
        EXPECT_EQ(engine->ResultNumber(), c.number) << c.code;
        EXPECT_EQ(engine->ResultText(), c.text) << c.code;
        EXPECT_EQ(engine->ResultBool(), c.boolean) << c.code;
        // All results must be popped, also those that are not kept, such as the 1 below 'two'.
        EXPECT_EQ(lua_gettop(engine->luaState), 0) << c.code;
    }
}

TEST_F(EngineTest, ResultsOfOtherKindsAndFailuresKeepThePreviousResult) {
    Run("function five() return 5 end function none() return nil end function fails() error('no') end");
    ASSERT_EQ(engine->CallFunction("five", 1), 1);
    // The call succeeds, but nil is not stored, so the 5 remains. Without ClearCall a caller
    // cannot tell this old result from a new one.
    ASSERT_EQ(engine->CallFunction("none", 1), 1);
    EXPECT_EQ(engine->ResultKind(), 0);
    EXPECT_EQ(engine->ResultNumber(), 5.0);
    ASSERT_EQ(engine->CallFunction("fails", 1), 0);
    EXPECT_EQ(engine->ResultKind(), 0);
    EXPECT_EQ(engine->ResultNumber(), 5.0);
}

TEST_F(EngineTest, ErrorValuesThatAreNotTexts) {
    Run("function raise(code) load(code)() end");
    // Only texts and numbers give a message; other error values leave it empty. In the last case
    // __tostring itself raises, and that second error must not surface. Lua adds no position to a
    // number, nor to a text raised at level 0, so those messages compare whole.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"error({})", ""},
        {"error()", ""},
        {"error(42)", "42"},
        {"error(2.5)", "2.5"},
        {"error('plain', 0)", "plain"},
        {"error(setmetatable({}, {__tostring = function() error('again') end}))", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CallWithText("raise", c.code), 0) << c.code;
        // An empty message does not mean success: the code still reports the runtime error.
        EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN) << c.code;
        EXPECT_EQ(engine->LastError(), c.message) << c.code;
    }
}

TEST_F(EngineTest, TextsCrossWholeAsBytes) {
    // The text mixes UTF-8, a zero byte and a byte that is not valid UTF-8. The length 3 is given
    // because construction from a plain C string would stop at the zero.
    const std::string text = std::string("Grüße, 世界 🎉 ") + std::string("a\0b", 3) + "\xff";
    Run("function echo(s) return s end function size(s) return #s end");
    ASSERT_EQ(CallWithText("echo", text), 1);
    EXPECT_EQ(engine->ResultKind(), 1);
    EXPECT_EQ(engine->ResultText(), text);
    ASSERT_EQ(CallWithText("size", text), 1);
    EXPECT_EQ(engine->ResultNumber(), static_cast<double>(text.size()));
}

TEST_F(EngineTest, GlobalNamesAreWholeBytes) {
    // Seven bytes: "pick", a zero, then "ed".
    const std::string name("pick\0ed", 7);
    engine->RegisterFunction([](lua_State*) { return 0; }, name);
    ASSERT_EQ(engine->LastError(), "");
    EXPECT_EQ(engine->CallFunction(name, 0), 1) << engine->LastError();
    // A name cut at the zero byte would have been registered as "pick", and this call would then
    // succeed.
    EXPECT_EQ(engine->CallFunction("pick", 0), 0);
}

TEST_F(EngineTest, ManyNamesEachFindTheirFunction) {
    // More names than the engine keeps ready, of many lengths (names of one
    // length differ only in their last bytes), a long one, and a global that
    // is redefined between calls.
    std::string script;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        // The run of underscores repeats every 12 names, so f12, f24 and f36 share a length and
        // differ only in their digits. The last name is 60 letters long.
        names.push_back(i == 39 ? std::string(60, 'n') : "f" + std::string(i % 12, '_') + std::to_string(i));
        script += "function " + names.back() + "(x) return x + " + std::to_string(i) + " end\n";
    }
    Run(script);
    // Holds the amount each function currently adds, kept in step with the redefinitions below.
    std::vector<int> offsets(40);
    for (int i = 0; i < 40; ++i) {
        offsets[i] = i;
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            engine->ClearCall();
            engine->AddNumberArg(1000);
            ASSERT_EQ(engine->CallFunction(names[i], 1), 1) << names[i] << ": " << engine->LastError();
            EXPECT_EQ(engine->ResultNumber(), 1000.0 + offsets[i]) << names[i];
        }
        // The next round must reach the new functions and not ones remembered from before: f0
        // answers 1000, then 1100, then 1200 over the three rounds.
        for (int i : {0, 5}) {
            offsets[i] += 100;
            Run("function " + names[i] + "(x) return x + " + std::to_string(offsets[i]) + " end");
        }
    }
}

TEST_F(EngineTest, GlobalsMetatableCanAnswerForAbsentFunctions) {
    Run("setmetatable(_G, {__index = function(_, name) return function(x) return name .. x end end})");
    engine->AddNumberArg(7);
    // The name is not in the globals table itself, so the lookup has to honour __index. The 7
    // crosses as an integer, hence "made7" and not "made7.0".
    ASSERT_EQ(engine->CallFunction("made", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultText(), "made7");
}

TEST_F(EngineTest, ArgumentsHeldElsewhereAreNotReused) {
    engine->AddNumberArg(1.5);
    engine->AddTextArg("kept");
    // Copying the shared pointers gives these objects a second owner, so the engine must queue the
    // later arguments in other objects.
    const auto number = engine->arguments[0];
    const auto text = engine->arguments[1];
    engine->ClearCall();
    engine->AddTextArg("new");
    engine->AddNumberArg(9);
    EXPECT_EQ(number->kind, 0);
    EXPECT_EQ(number->numberValue, 1.5);
    EXPECT_EQ(text->kind, 1);
    EXPECT_EQ(text->textValue, "kept");
    EXPECT_EQ(engine->arguments[0]->textValue, "new");
    EXPECT_EQ(engine->arguments[1]->numberValue, 9.0);
}

// The queued arguments are the list's objects as the program left them:
// changed, replaced, or added after it looked at them.
TEST_F(EngineTest, ArgumentsChangedByTheProgramArePassedAsChanged) {
    Run("function describe(...) local parts = {} for i = 1, select('#', ...) do "
        "parts[i] = tostring((select(i, ...))) end return table.concat(parts, ',') end");
    engine->AddNumberArg(1);
    engine->AddNumberArg(2);
    // Writes straight into the queued object, bypassing the Add methods; the call must pass the
    // value held now, 5, and not the 1 that was queued.
    engine->arguments[0]->numberValue = 5;
    auto text = ScriptArgument::Create();
    text->kind = 1;
    text->textValue = "x";
    engine->arguments[1] = text;
    engine->AddBoolArg(1);
    ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultText(), "5,x,true");
    engine->ClearCall();
    engine->AddNumberArg(4);
    // Fills the place where the test's own text object stood. That object is still held here, so
    // it must come through unchanged, as the last check confirms.
    engine->AddNumberArg(6);
    ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultText(), "4,6");
    EXPECT_EQ(text->textValue, "x");
}

// Argument objects are reused from call to call: each queue of a new shape
// (fewer, more, other kinds, beyond the number kept for reuse) must still
// pass exactly its own values, with nothing left from an earlier call.
TEST_F(EngineTest, ReusedArgumentsCarryOnlyTheirOwnValues) {
    Run(R"(
        function describe(...)
            local parts = {}
            for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
            return "[" .. table.concat(parts, ",") .. "]"
        end)");
    // Each argument: "t:x" the text x, "b:1"/"b:0" a boolean, else a number.
    std::vector<std::vector<std::string>> shapes = {
        {"1", "2", "3"}, {"t:a", "b:1"}, {"4", "t:", "b:0", "5.5", "6"}, {}, {"7"}, {"t:z", "t:y", "8"}, {},
        {"b:1", "9"},
    };
    // The seventh shape, empty until now, gets the numbers 0 to 99, and the short shape after it
    // then has to pass without leftovers from the long one.
    for (int i = 0; i < 100; ++i) {
        shapes[6].push_back(std::to_string(i));
    }

    std::shared_ptr<ScriptArgument> held;
    // Repeating the list also puts the first shapes after the long one, when objects of every kind
    // have already been used.
    for (int round = 0; round < 3; ++round) {
        for (const auto& shape : shapes) {
            engine->ClearCall();
            std::string expected;
            for (const std::string& argument : shape) {
                std::string shown = argument;
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                if (argument.rfind("t:", 0) == 0) {
                    shown = argument.substr(2);
                    engine->AddTextArg(shown);
                } else if (argument.rfind("b:", 0) == 0) {
                    shown = argument == "b:1" ? "true" : "false";
                    engine->AddBoolArg(argument == "b:1" ? 1 : 0);
                } else {
                    engine->AddNumberArg(std::stod(argument));
                }
                // The comma depends on expected being non-empty, so an empty text may not come
                // first in a shape. The third shape gives "4,,false,5.5,6".
                expected += (expected.empty() ? "" : ",") + shown;
            }
            if (held == nullptr) {
                // Taken from the first shape of the first round, which is not empty, so front() is
                // valid.
                held = engine->arguments.front();
            }
            ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
            EXPECT_EQ(engine->ResultText(), "[" + expected + "]");
        }
    }
    // The first object queued, held here since, was never reused.
    EXPECT_EQ(held->kind, 0);
    // Still the "1" that opened the first shape, after three rounds of other values.
    EXPECT_EQ(held->numberValue, 1.0);
}

TEST_F(EngineTest, ANullArgumentPassesNil) {
    Run("function describe(...) return select('#', ...) .. ':' .. tostring((...)) end");
    engine->arguments.push_back(nullptr);
    engine->AddNumberArg(2);
    ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
    // The null keeps its place: select counts two arguments, and the first of them is nil.
    EXPECT_EQ(engine->ResultText(), "2:nil");
    engine->ClearCall();
    engine->AddNumberArg(1); // takes the null's place with an object of its own
    ASSERT_EQ(engine->CallFunction("describe", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultText(), "1:1");
}

TEST_F(EngineTest, StackRoomForArgumentsAndResults) {
    Run("function count(...) return select('#', ...) end function sum(...) local s = 0 "
        "for i = 1, select('#', ...) do s = s + select(i, ...) end return s end");
    // 200 arguments exceed the LUA_MINSTACK slots a C caller is given, so the engine must ask Lua
    // for more room. Their sum is 200 * 201 / 2 = 20100.
    for (int i = 1; i <= 200; ++i) {
        engine->AddNumberArg(i);
    }
    ASSERT_EQ(engine->CallFunction("count", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultNumber(), 200.0);
    ASSERT_EQ(engine->CallFunction("sum", 1), 1) << engine->LastError();
    EXPECT_EQ(engine->ResultNumber(), 20100.0);
    // The function returns one value and Lua fills the other 299 with nil, so room is needed for
    // the results asked for, not only for the arguments.
    ASSERT_EQ(engine->CallFunction("count", 300), 1) << engine->LastError();

    // Values of the program's own below the call stay where they are, from
    // a shallow stack to one past the room Lua gives every frame.
    for (const int below : {14, 15, 16, 17, LUA_MINSTACK, 30}) {
        for (int i = 0; i < below; ++i) {
            lua_pushnil(engine->luaState);
        }
        engine->ClearCall();
        engine->AddNumberArg(4);
        engine->AddNumberArg(5);
        engine->AddNumberArg(6);
        ASSERT_EQ(engine->CallFunction("sum", 1), 1) << engine->LastError();
        EXPECT_EQ(engine->ResultNumber(), 15.0) << below;
        EXPECT_EQ(lua_gettop(engine->luaState), below);
        // Removes the test's own values, so that the next depth is counted from an empty stack and
        // the fixture's final check holds.
        lua_settop(engine->luaState, 0);
    }
    for (int i = 1; i <= 200; ++i) {
        engine->AddNumberArg(i);
    }

    // Beyond what Lua's stack can ever hold: a clean failure, nothing pushed.
    engine->resultKind = -1;
    EXPECT_EQ(engine->CallFunction("count", 2000000), 0);
    EXPECT_EQ(engine->LastError(), kNoRoom);
    EXPECT_EQ(engine->ErrorCode(), 0);
    engine->ClearCall();
    // This time the arguments alone are too many, with a single result asked for.
    for (int i = 0; i < 1000000; ++i) {
        engine->AddBoolArg(1);
    }
    EXPECT_EQ(engine->CallFunction("count", 1), 0);
    EXPECT_EQ(engine->LastError(), kNoRoom);
    // The refusal leaves the whole queue in place and stores no result.
    EXPECT_EQ(engine->arguments.size(), 1000000u);
    EXPECT_EQ(engine->ResultKind(), -1);

    // LUA_MULTRET is -1, so -2 is the first count without a meaning. The million arguments are
    // still queued, yet the message names the count, so that check comes before the one for room.
    EXPECT_EQ(engine->CallFunction("count", -2), 0);
    EXPECT_EQ(engine->LastError(), "ScriptEngine: Result count below LUA_MULTRET");
    EXPECT_EQ(engine->ErrorCode(), 0);
}

TEST_F(EngineTest, CallsEveryFrameDoNotGrowTheStack) {
    Run("function frame(n) return n, 'text', {} end");
    const int before = lua_gettop(engine->luaState);
    // The function returns three values, so these counts cut them short, match them, pad them with
    // nil, take them as they come, and drop them all.
    const int counts[] = {1, 2, 3, 5, LUA_MULTRET, 0};
    int failures = 0;
    for (int i = 0; i < 1000000; ++i) {
        engine->ClearCall();
        engine->AddNumberArg(i);
        // Failures are counted and checked once after the loop, so a fault does not print a
        // million messages.
        failures += engine->CallFunction("frame", counts[i % 6]) == 1 ? 0 : 1;
    }
    EXPECT_EQ(failures, 0) << engine->LastError();
    EXPECT_EQ(lua_gettop(engine->luaState), before);
}

// However a script gives the globals a raising metatable, also after the
// name was called (and kept ready) while the globals had none, the next call
// and registration fail cleanly with its messages.
TEST_F(EngineTest, HostileGlobalsMetatableFailsCleanly) {
    // The same call made directly, through another name, through pcall, inside a coroutine and
    // from loaded code, so looking for it in the script's text would not be enough.
    const std::string ways[] = {
        "setmetatable(_G, hostile)",           "local set = setmetatable set(_G, hostile)",
        "pcall(setmetatable, _G, hostile)",    "coroutine.wrap(function() setmetatable(_G, hostile) end)()",
        "load('setmetatable(_G, hostile)')()",
    };
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        // A new state is needed each time: with the previous metatable still in place, assigning
        // the global hostile would itself raise the read-only error.
        engine->Start();
        Run(R"(hostile = {
            __index = function(_, name) error("no global " .. name, 0) end,
            __newindex = function(_, name) error("read-only " .. name, 0) end}
            function arm() )" +
            way + " end");
        EXPECT_EQ(engine->CallFunction("missing", 1), 0);
        EXPECT_THAT(engine->LastError(), HasSubstr("attempt to call a nil value"));
        ASSERT_EQ(engine->CallFunction("arm", 0), 1) << engine->LastError();
        EXPECT_EQ(engine->CallFunction("missing", 1), 0);
        // The script raises at level 0, so no position is added and the message can be compared
        // whole.
        EXPECT_EQ(engine->LastError(), "no global missing");
        EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
        // Registering assigns a global, which now runs __newindex. The error it raises has to be
        // caught and recorded like that of a failed call.
        engine->RegisterFunction([](lua_State*) { return 0; }, "added");
        EXPECT_EQ(engine->LastError(), "read-only added");
        EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
    }
}

// The engine watches setmetatable for the globals table; what it answers and
// the messages it raises stay those of Lua's base library.
TEST_F(EngineTest, SetmetatableAnswersAsTheBaseLibrary) {
    const std::string cases[] = {
        "return type(setmetatable({}, {}))",
        "local t = setmetatable({}, {}) return setmetatable(t, nil) == t and getmetatable(t)",
        "return getmetatable(setmetatable(_G, {answer = 42})).answer",
        "return select(2, pcall(setmetatable, 1, {}))",
        "return select(2, pcall(function() setmetatable({}, 1) end))",
        "return select(2, pcall(function() setmetatable() end))",
        "return select(2, pcall(setmetatable, setmetatable({}, {__metatable = 1}), {}))",
    };
    // A plain Lua state with the standard libraries supplies the expected answers, so they follow
    // the Lua in use and need not be written out here.
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    for (const std::string& answer : cases) {
        SCOPED_TRACE(answer);
        // The "=" keeps an answer such as 42 from being stored as a number, which would leave
        // ResultText empty. Both states load this same text, so positions quoted in error messages
        // agree too.
        const std::string script = "function probe() return '=' .. tostring((function() " + answer + " end)()) end";
        ASSERT_EQ(luaL_dostring(bare, script.c_str()), LUA_OK);
        lua_getglobal(bare, "probe");
        ASSERT_EQ(lua_pcall(bare, 0, 1, 0), LUA_OK);
        // Copied before the pop, because Lua may free the string once it is off the stack.
        const std::string expected = lua_tostring(bare, -1);
        lua_pop(bare, 1);
        engine->Start();
        Run(script);
        ASSERT_EQ(engine->CallFunction("probe", 1), 1) << engine->LastError();
        EXPECT_EQ(engine->ResultText(), expected);
    }
    // The engine does not own this state, so the test closes it.
    lua_close(bare);
}

// A derived engine may store failures its own way: its RecordError finds the
// message on top of luaState whichever path the call took, and the
// stack is set right after it even when the override leaves the message.
class RecordingEngine : public ScriptEngine {
public:
    void RecordError(std::int32_t code) override {
        // Reads the message without popping it, leaving the cleanup to the engine. The pointer is
        // null when the error value is neither a text nor a number, hence the "?" below.
        const char* message = lua_tostring(luaState, -1);
        seen.push_back(std::to_string(code) + ":" + (message != nullptr ? message : "?"));
    }
    std::vector<std::string> seen;
};

TEST(DerivedEngineTest, RecordErrorOverrideSeesEveryFailure) {
    RecordingEngine engine;
    ASSERT_EQ(engine.LoadScript("function fail(x) error('bad ' .. tostring(x), 0) end"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    engine.AddNumberArg(1);
    EXPECT_EQ(engine.CallFunction("fail", 1), 0);
    // Without this the 1 would still be the first argument, and the second failure would read "bad
    // 1" again.
    engine.ClearCall();
    engine.AddTextArg("t");
    EXPECT_EQ(engine.CallFunction("fail", 1), 0);
    EXPECT_EQ(engine.LoadScript("this is no script"), 0);
    // Code 2 is LUA_ERRRUN and 3 is LUA_ERRSYNTAX, so the override sees failures from loading as
    // well as from calls, in the order they happened.
    EXPECT_THAT(engine.seen, testing::ElementsAre("2:bad 1", "2:bad t", StartsWith("3:")));
    EXPECT_EQ(lua_gettop(engine.luaState), 0);
}

} // namespace
