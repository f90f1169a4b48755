// A refused script function call names the script line that made it and
// the callback it ran under, below the report's condition; errors the
// interpreter raises itself keep their own report without that line.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;

namespace {

// Callbacks for the starter world's object types 0 and 1 (lines 1 to 4),
// then the case's own lines from line 5 on.
const char* const kPrelude =
    "function lua_getNbObjects() return 2 end\n"
    "function lua_onUninitGame() end\n"
    "function lua_load_1() end function lua_manage_1() end\n"
    "function lua_draw_1() end function lua_unload_1() end\n";

struct Case {
    const char* name;
    const char* script;  // from line 5
    const char* condition;
    const char* position;  // "" when the report has no script position
};

const Case kCases[] = {
    {"wrong count in lua_loop",
     "function lua_onInitGame() end\n"
     "function lua_load_0() end function lua_manage_0() end\n"
     "function lua_draw_0() end function lua_unload_0() end\n"
     "function lua_loop()\n"
     "  clearBackground()\n"
     "  setColor(1, 2, 3)\n"
     "end\n",
     "Condition: argc == 4",
     "Message: Called from world.lua:10 (in lua_loop)\nsetColor(r, g, b, a): expected 4 arguments, got 3"},
    {"bad key while the file loads",
     "function lua_onInitGame() end\n"
     "function lua_load_0() end function lua_manage_0() end\n"
     "function lua_draw_0() end function lua_unload_0() end\n"
     "function lua_loop() end\n"
     "local down = getKey('ab')\n",
     "Condition: chars.size() == 1", "Message: Called from world.lua:9 (in main chunk)"},
    {"helper function called from a custom object's draw inside draw3DWorld",
     "function lua_onInitGame() end\n"
     "local function drawIt(m)\n"
     "  draw3DModel(m)\n"
     "end\n"
     "function lua_load_0() end function lua_manage_0() end\n"
     "function lua_draw_0() drawIt(0) end\n"
     "function lua_unload_0() end\n"
     "function lua_loop()\n"
     "  draw3DWorld()\n"
     "end\n",
     "Condition: modelp != 0", "Message: Called from world.lua:7 (in lua_draw_0)"},
    {"a handle check with its own message in lua_onInitGame",
     "function lua_onInitGame()\n"
     "  unload2DSprite(load2DSprite('loading.png'))\n"
     "  local gone = load2DSprite('loading.png')\n"
     "  unload2DSprite(gone)\n"
     "  draw2DSprite(gone, 0, 0)\n"
     "end\n"
     "function lua_load_0() end function lua_manage_0() end\n"
     "function lua_draw_0() end function lua_unload_0() end\n"
     "function lua_loop() end\n",
     "Message: The sprite handle does not name a loaded sprite",
     "(unknown or already unloaded).\nCalled from world.lua:9 (in lua_onInitGame)"},
    {"a script error keeps the interpreter's report alone",
     "function lua_onInitGame() end\n"
     "function lua_load_0() end function lua_manage_0() end\n"
     "function lua_draw_0() end function lua_unload_0() end\n"
     "function lua_loop()\n"
     "  local x = nil + 1\n"
     "end\n",
     "Message: lua ('calling function lua_loop'): world.lua:9: attempt to perform arithmetic",
     ""},
};

}  // namespace

TEST(ScriptErrorPosition, RefusedCallsNameTheScriptLineAndCallback) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    for (const Case& c : kCases) {
        // SCOPED_TRACE labels any failure inside this iteration with the case name, since all
        // cases share one test.
        SCOPED_TRACE(c.name);
        GameFolder dir;
        writeFile(dir.file("world.lua"), std::string(kPrelude) + c.script);
        GameProcess game(dir.path());
        // The run is expected to end by itself within this limit. r.err holds the whole standard
        // error that the positions below are searched in.
        const RunResult r = game.wait(120);
        // Exit status 1 together with the abort banner shows that a failed check, not a normal
        // quit, ended the game.
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_NE(r.err.find("ERROR : The program aborted unexpectedly"), std::string::npos);
        EXPECT_NE(r.err.find(c.condition), std::string::npos) << r.err;
        // An empty position chooses the opposite check, which requires that "Called from" appears
        // nowhere in the report.
        if (*c.position) {
            EXPECT_NE(r.err.find(c.position), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err.find("Called from"), std::string::npos) << r.err;
        }
    }
}
