// What a game script may reach and how far it may go: the opt-in Lua
// libraries (and the ones never opened), the stop of a callback that never
// returns, the memory cap, and live scripts keeping such errors as their
// failure instead of ending the program.
#include "ScriptTestFixture.h"
#include "script/LuaFuncs.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

class ScriptLimits : public ScriptFixture {
protected:
    ScriptHandle* loadWith(const std::string& source, const ScriptOptions& options) {
        delete handle;
        testsupport::writeFile(dir.file("world.lua"), source);
        handle = loadScript(nullptr, nullptr, options);
        return handle;
    }
    // The Lua type name of a global expression, such as "math.floor".
    std::string typeOf(const std::string& expression) {
        lua_State* lua = handle->lua;
        lua_settop(lua, 0);
        std::string type;
        std::string path = expression;
        lua_pushvalue(lua, LUA_GLOBALSINDEX);
        size_t start = 0;
        while (true) {
            const size_t dot = path.find('.', start);
            const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!lua_istable(lua, -1)) {
                type = "nil";
                break;
            }
            lua_getfield(lua, -1, key.c_str());
            if (dot == std::string::npos) {
                type = lua_typename(lua, lua_type(lua, -1));
                break;
            }
            start = dot + 1;
        }
        lua_settop(lua, 0);
        return type;
    }
};

}  // namespace

TEST_F(ScriptLimits, OnlyTheListedLibrariesOpen) {
    struct Case {
        const char* setting;
        bool math, string, table;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"math", true, false, false},
        {"math, string table", true, true, true},
        {"table,string", false, true, true},
        {"io os package debug base", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ScriptOptions options;
        options.libraries = scriptLibraryNames(c.setting);
        loadWith("function lua_loop() end\n", options);
        EXPECT_EQ(typeOf("math.floor"), c.math ? "function" : "nil");
        EXPECT_EQ(typeOf("string.rep"), c.string ? "function" : "nil");
        EXPECT_EQ(typeOf("table.insert"), c.table ? "function" : "nil");
        for (const char* never : {"io", "os", "package", "debug", "load", "loadstring",
                                  "loadfile", "dofile", "require"})
            EXPECT_EQ(typeOf(never), "nil") << never;
    }
    // An opened library works from the script.
    ScriptOptions all;
    all.libraries = scriptLibraryNames("math string table");
    loadWith("local t = {} table.insert(t, string.rep('a', 3)) "
             "setGlobalVar('n', math.floor(#t[1] * 1.5))\n",
             all);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "n"), 4);
}

TEST_F(ScriptLimits, EndlessLoopEndsInTheReportNamingItsLine) {
    EXPECT_EXIT(runLoop("  local n = 0\n  while true do n = n + 1 end"),
                ::testing::ExitedWithCode(1),
                "lua \\('calling function lua_loop'\\): world.lua:3: the script ran for more "
                "than 5 seconds");
}

TEST_F(ScriptLimits, MemoryPastTheCapEndsInTheReport) {
    ScriptOptions options;
    options.libraries = {"string", "table"};
    options.memoryLimitBytes = size_t(16) << 20;
    struct Case {
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        {"string.rep bomb", "local s = string.rep('x', 1000000000)"},
        {"table growing forever", "local t = {} local i = 0 while true do i = i + 1 t[i] = i end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                loadWith(std::string("function lua_loop()\n") + c.body + "\nend\n", options);
                callScriptFunction(handle, "lua_loop");
            },
            ::testing::ExitedWithCode(1),
            "not enough memory \\(the script went past its memory cap of 16 MB");
    }
}

TEST_F(ScriptLimits, LiveScriptKeepsItsErrorAndStopsItsCallbacks) {
    ScriptOptions live;
    live.live = true;
    live.libraries = {"string"};
    live.memoryLimitBytes = size_t(16) << 20;
    struct Case {
        const char* name;
        const char* source;
        const char* failure;
    };
    const Case cases[] = {
        {"syntax error", "function lua_loop(\n", "lua ('in file world.lua'): world.lua:2:"},
        {"wrong argument count",
         "function lua_loop()\n  setGlobalVar('a')\nend\n",
         "lua ('calling function lua_loop'): world.lua:2: setGlobalVar(name, value): expected 2 "
         "arguments, got 1 [argc == 2]"},
        {"refused argument",
         "function lua_loop()\n  setPlayerPosition(0, 1/0, 0)\nend\n",
         "world.lua:2: setPlayerPosition(x, y, z): A position given to setPlayerPosition must be"},
        {"string.rep bomb", "function lua_loop()\n  local s = string.rep('x', 1e9)\nend\n",
         "not enough memory (the script went past its memory cap of 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadWith(c.source, live);
        callScriptFunction(handle, "lua_loop");
        ASSERT_TRUE(handle->failed());
        EXPECT_NE(handle->failure.find(c.failure), std::string::npos) << handle->failure;
        // Nothing runs any more, and nothing ends the program.
        const std::string first = handle->failure;
        callScriptFunction(handle, "lua_loop");
        EXPECT_EQ(handle->failure, first);
        EXPECT_EQ(getNbObjects(handle), 0);
    }
}

TEST(ScriptSignatures, TableMatchesTheReferenceAndTheArgumentCounts) {
    const std::string reference =
        testsupport::readFile(std::string(BLOCKSCAPE_TEST_SOURCE_DIR) + "/../docs/scripting.md");
    ASSERT_FALSE(reference.empty());
    for (int i = 0; i < scriptFunctionCount(); ++i) {
        const ScriptFunctionEntry& e = scriptFunctionAt(i);
        const std::string signature = e.signature;
        SCOPED_TRACE(signature);
        EXPECT_EQ(signature.rfind(std::string(e.name) + "(", 0), 0u);
        EXPECT_NE(reference.find("`" + signature + "`"), std::string::npos);
        if (*e.results) {
            EXPECT_NE(reference.find("→ " + std::string(e.results)), std::string::npos);
        }
        // The count the signature shows is the count the function takes.
        // Names in brackets are optional: they count toward the most only.
        const std::string args = signature.substr(signature.find('(') + 1);
        int names = args == ")" ? 0 : 1, required = names;
        bool optional = false;
        for (char ch : args) {
            if (ch == '[') {
                optional = true;
                if (names == 1 && required == 1 && args[0] == '[') required = 0;
            }
            names += ch == ',';
            required += ch == ',' && !optional;
        }
        if (e.maxArgs >= 0) {
            EXPECT_EQ(e.minArgs, required);
            EXPECT_EQ(e.maxArgs, names);
        }
    }
    const ScriptFunctionEntry& drawText = scriptFunctionAt(7);
    EXPECT_EQ(describeScriptCall(drawText, 2), "drawText(text, x, y): expected 3 arguments, got 2");
    EXPECT_EQ(describeScriptCall(drawText, 3), "drawText(text, x, y)");
}

// Every function's count is checked on the way in, by the table: a call
// with a count the row does not take is refused with the row's check text
// before the function reads anything; a row without a check takes any count.
TEST_F(ScriptLimits, TheTableChecksEveryFunctionsArgumentCount) {
    ScriptOptions live;
    live.live = true;
    for (int i = 0; i < scriptFunctionCount(); ++i) {
        const ScriptFunctionEntry& e = scriptFunctionAt(i);
        SCOPED_TRACE(e.name);
        std::vector<int> wrong = {e.maxArgs < 0 ? e.minArgs - 1 : e.maxArgs + 1};
        if (e.maxArgs > e.minArgs + 1) wrong.push_back(e.minArgs + 1);
        for (int argc : wrong) {
            std::string args;
            for (int a = 0; a < argc; ++a) args += a ? ", 1" : "1";
            loadWith(std::string("function lua_loop()\n  ") + e.name + "(" + args + ")\nend\n", live);
            callScriptFunction(handle, "lua_loop");
            if (e.countCheck == nullptr) {
                EXPECT_FALSE(handle->failed()) << handle->failure;
                continue;
            }
            EXPECT_FALSE(scriptCallCountFits(e, argc));
            std::string expected = "world.lua:2: " + describeScriptCall(e, argc);
            if (e.countMessage) expected += std::string(": ") + e.countMessage;
            expected += std::string(" [") + e.countCheck + "]";
            ASSERT_TRUE(handle->failed());
            EXPECT_NE(handle->failure.find(expected), std::string::npos) << handle->failure;
        }
    }
}

namespace {

// A clock that moves one second at every look: the time a callback uses is
// the number of looks at the clock while it runs, the same on every run.
int64_t secondPerLook() {
    static int64_t now = 0;
    return now += 1000000;
}

}  // namespace

// The callbacks of one frame share one budget besides their own: each is
// well under its limit, together they pass the frame's and the one running
// then is stopped, naming its line. A new frame starts the budget again.
TEST_F(ScriptLimits, CallbacksOfOneFrameShareTheFramesLimit) {
    ScriptOptions options;
    options.live = true;
    options.clock = secondPerLook;
    options.runLimitMicros = 1000000000;
    options.frameLimitMicros = 5000000;
    const char* source =
        "function quick() end\n"
        "function busy()\n"
        "  for i = 1, 150000 do end\n"
        "end\n";
    // Every frame: two quick callbacks and a busy one stay within the frame.
    loadWith(source, options);
    for (int frame = 0; frame < 5; ++frame) {
        beginScriptFrame(handle);
        callScriptFunction(handle, "quick");
        callScriptFunction(handle, "quick");
        callScriptFunction(handle, "busy");
        ASSERT_FALSE(handle->failed()) << handle->failure;
    }
    // One frame with more of them: the last busy one is stopped.
    beginScriptFrame(handle);
    for (int i = 0; i < 3; ++i) callScriptFunction(handle, "quick");
    callScriptFunction(handle, "busy");
    callScriptFunction(handle, "busy");
    ASSERT_TRUE(handle->failed());
    EXPECT_NE(handle->failure.find("lua ('calling function busy'): world.lua:3: the script's "
                                   "callbacks ran for more than 5 seconds in all in one frame"),
              std::string::npos)
        << handle->failure;
}
