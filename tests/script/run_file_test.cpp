/*
 * Runs Lua files through RunFile and checks the return value, error code, message and where the
 * report goes. One table of failing files drives two tests: without a script function _ALERT the
 * report is written to standard error, with it the error value goes there and standard error stays
 * empty. The scripts are written to a temporary folder, and their paths form part of the expected
 * messages. The remaining tests cover an _ALERT that itself fails, a file that succeeds and a
 * failure thrown by a registered function.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/core/runtime_error.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

using testing::HasSubstr;
using testing::StartsWith;

namespace {

class RunFileTest : public EngineTest {
protected:
    // The file's path, or a path that does not exist when `text` is null.
    std::string File(const char* name, const char* text) {
        return text == nullptr ? folder / name : folder.Write(name, text);
    }

    TempFolder folder;
};

struct FailingFile {
    const char* name;
    const char* text; // null: the file does not exist
    int code;
    // Null marks an error value that is not text, for which LastError is expected to be empty.
    const char* message; // how lastError begins, after the path
    const char* alerted; // what _ALERT receives: the text, or the error value's type
};

const FailingFile kFailingFiles[] = {
    {"missing.lua", nullptr, LUA_ERRFILE, "cannot open ", ""},
    {"syntax.lua", "x = = 1", LUA_ERRSYNTAX, "", ":1: unexpected symbol near '='"},
    {"raises.lua", "\nerror('broken file')", LUA_ERRRUN, "", ":2: broken file"},
    {"table.lua", "error({})", LUA_ERRRUN, nullptr, "table"},
};

// What a failing file's message must look like: `message` then the path, or
// the path then `alerted` for the compile and run errors.
void ExpectFileMessage(const FailingFile& c, const std::string& path, const std::string& text) {
    // Tested first because table.lua has a text as well and would otherwise be compared with a
    // path and position.
    if (c.message == nullptr) {
        EXPECT_EQ(text, "") << c.name;
    } else if (c.text == nullptr) {
        // Only the beginning is compared, as the rest of the message is not fixed by the table.
        EXPECT_THAT(text, StartsWith(c.message + path)) << c.name;
    } else {
        EXPECT_EQ(text, path + c.alerted) << c.name;
    }
}

TEST_F(RunFileTest, FailuresWithoutAlertGoToStandardError) {
    for (const auto& c : kFailingFiles) {
        const std::string path = File(c.name, c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(engine->RunFile(path), 0) << c.name;
        // Ends the capture before the next round starts one; GoogleTest allows a single stderr
        // capture at a time.
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine->ErrorCode(), c.code) << c.name;
        ExpectFileMessage(c, path, engine->LastError());
        if (c.message == nullptr) {
            // A table has no text of its own, so a general line naming its type is written while
            // LastError stays empty.
            EXPECT_EQ(written, "(error object is a table value)\n") << c.name;
        } else {
            EXPECT_EQ(written, engine->LastError() + "\n") << c.name;
        }
        EXPECT_EQ(lua_gettop(engine->luaState), 0) << c.name;
    }
}

TEST_F(RunFileTest, FailuresGoToAlertWhenDefined) {
    // seen returns a text as it is and any other value as its type name, so the table case can be
    // read back as "table".
    Run(R"(
        function _ALERT(value) alerted = value end
        function seen() return type(alerted) == 'string' and alerted or type(alerted) end)");
    for (const auto& c : kFailingFiles) {
        const std::string path = File(c.name, c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(engine->RunFile(path), 0) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(engine->ErrorCode(), c.code) << c.name;
        ExpectFileMessage(c, path, engine->LastError());
        ASSERT_EQ(engine->CallFunction("seen", 1), 1);
        if (c.message == nullptr) {
            EXPECT_EQ(engine->ResultText(), c.alerted) << c.name;
        } else {
            // LastError is read after the call to seen, so a successful call must not clear it.
            EXPECT_EQ(engine->ResultText(), engine->LastError()) << c.name;
        }
    }
}

TEST_F(RunFileTest, AnAlertThatFailsFallsBackToStandardError) {
    Run("function _ALERT(value) error('alert broke') end");
    testing::internal::CaptureStderr();
    // Level 0 keeps Lua from adding a position, so the message is just "broken file". The original
    // error is reported, not the one _ALERT raised.
    EXPECT_EQ(engine->RunFile(File("raises.lua", "error('broken file', 0)")), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "broken file\n");
    EXPECT_EQ(engine->LastError(), "broken file");
}

TEST_F(RunFileTest, ASuccessfulFileLeavesItsGlobalsAndNoResults) {
    const std::string path = File("good.lua", "loaded = 'yes' return 1, 2, function() end");
    // The three returned values must be dropped on each run; repeating it would show any that stay
    // on the stack.
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(engine->RunFile(path), 1) << engine->LastError();
        EXPECT_EQ(lua_gettop(engine->luaState), 0);
    }
    Run("function loadedValue() return loaded end");
    ASSERT_EQ(engine->CallFunction("loadedValue", 1), 1);
    EXPECT_EQ(engine->ResultText(), "yes");
    EXPECT_EQ(engine->scriptText, "function loadedValue() return loaded end");
}

TEST_F(RunFileTest, ToolkitRuntimeErrorFailsRunFileWithItsMessage) {
    engine->RegisterFunction([](lua_State*) -> int { throw RuntimeError("stop"); }, "fatal");
    const std::string path = File("fatal.lua", "fatal()");
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine->RunFile(path), 0);
    // The thrown message arrives without path or line, unlike one raised by Lua's error at its
    // default level.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "stop\n");
    EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN);
}

} // namespace
