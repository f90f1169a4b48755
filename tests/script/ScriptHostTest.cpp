// The script host in-process: loading, callbacks, error reports, the
// integer conversion, print and assert, the global variable store and its
// saved-game block.
#include "ByteReader.h"
#include "ByteWriter.h"
#include "GLManager.h"
#include "engine/SavedGame.h"
#include "script/LuaFuncs.h"
#include "script/ScriptGlobals.h"
#include "ScriptTestFixture.h"

#include <cstdio>

using testsupport::writeFile;

// Loads twice: the first load only creates the host, whose output is thrown away. Leftover state
// is then planted so the second load can show it is cleared.
TEST_F(ScriptFixture, LoadingAnnouncesTheFileResetsStateAndOpensNoLibrary) {
    testing::internal::CaptureStdout();
    load("");
    testing::internal::GetCapturedStdout();
    handle->context.globals["left over"] = 4;
    handle->context.quitRequested = true;
    testing::internal::CaptureStdout();
    // The chunk records through setGlobalVar, a registered host function, because no standard Lua
    // global is expected to exist to report with.
    load("setGlobalVar('chunk ran', 1)\n"
         "if string == nil and table == nil and math == nil and io == nil and os == nil\n"
         "   and require == nil and pairs == nil and tostring == nil then\n"
         "  setGlobalVar('no library', 1)\n"
         "end\n");
    std::string out = testing::internal::GetCapturedStdout();
    // Output is compared whole, so it must be exactly this one announcement line.
    EXPECT_EQ(out, "Loading script 'world.lua' ... done.\n");
    EXPECT_FALSE(handle->context.quitRequested);
    EXPECT_EQ(handle->context.globals.count("left over"), 0u);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "chunk ran"), 1);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "no library"), 1);
    // Loading must leave nothing on the Lua stack.
    EXPECT_EQ(lua_gettop(handle->lua), 0);
}

// Walks the host's function table by index, so each entry must be bound under its own name as a C
// function after any load, even of an empty script.
TEST_F(ScriptFixture, EveryRegisteredFunctionIsAGlobalFunction) {
    load("");
    for (int i = 0; i < scriptFunctionCount(); ++i) {
        lua_getglobal(handle->lua, scriptFunctionAt(i).name);
        EXPECT_TRUE(lua_iscfunction(handle->lua, -1)) << scriptFunctionAt(i).name;
        // Popping each looked-up value keeps the stack from growing across the loop.
        lua_pop(handle->lua, 1);
    }
}

// lua_loop returns three values the host has no use for; if callScriptFunction kept them, the
// stack would grow by three per call, 300000 after the loop.
TEST_F(ScriptFixture, ManyCallbackCallsLeaveTheStackAsItWas) {
    load("n = 0\nfunction lua_loop() n = n + 1 return 1, 2, 3 end\n");
    int before = lua_gettop(handle->lua);
    for (int i = 0; i < 100000; ++i) callScriptFunction(handle, "lua_loop");
    EXPECT_EQ(lua_gettop(handle->lua), before);
    lua_getglobal(handle->lua, "n");
    // n shows that every one of the calls actually ran the callback.
    EXPECT_EQ(lua_tonumber(handle->lua, -1), 100000);
}

// Script errors end the program with the report naming where they happened.
struct ScriptErrorCase {
    // With null, no world.lua is written in the fresh game folder, so loading finds no file.
    const char* script;       // contents of world.lua, or null for no file
    const char* callback;     // callback to call after loading, or null
    const char* reportRegex;  // expected on standard error
};

// Runs each ScriptErrorCase through the fixture, with the case table supplied by
// INSTANTIATE_TEST_SUITE_P below.
class ScriptErrorTest : public ScriptFixture,
                        public ::testing::WithParamInterface<ScriptErrorCase> {};

// The body runs in a death-test child. It ends with std::exit(0), so a script that raised no error
// fails the ExitedWithCode(1) expectation. reportRegex is matched against the child's standard
// error.
TEST_P(ScriptErrorTest, EndsTheProgramWithTheScriptErrorReport) {
    const ScriptErrorCase& c = GetParam();
    EXPECT_EXIT(
        {
            if (c.script) writeFile(dir.file("world.lua"), c.script);
            ScriptHandle* h = loadScript(nullptr, nullptr);
            if (c.callback) callScriptFunction(h, c.callback);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.reportRegex);
}

// Readable test names for the case tables: the index, then the letters and
// digits of the Lua text.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info, const char* text) {
    // The index prefix keeps names unique when two texts share a prefix. Every byte that is not a
    // letter or digit becomes '_', since test names allow only those and '_'. Example: index 0
    // with no script gives "0_no_file".
    std::string name = std::to_string(info.index) + "_";
    // Stops once the name reaches 40 characters, so long scripts are cut off.
    for (const char* c = text ? text : "no_file"; *c && name.size() < 40; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ScriptErrorTest,
    ::testing::Values(
        ScriptErrorCase{nullptr, nullptr,
                        "Message: lua \\('in file world.lua'\\): cannot open world.lua: No such "
                        "file"},
        ScriptErrorCase{"function lua_loop(\n", nullptr,
                        "Message: lua \\('in file world.lua'\\): world.lua:2: .*expected"},
        ScriptErrorCase{"x = string.format('%d', 1)\n", nullptr,
                        "Message: lua \\('in file world.lua'\\): world.lua:1: attempt to index "
                        "global 'string' \\(a nil value\\)"},
        ScriptErrorCase{"function lua_loop() end\n", "lua_onInitGame",
                        "Message: lua \\('calling function lua_onInitGame'\\): attempt to call a "
                        "nil value"},
        ScriptErrorCase{"function lua_loop()\n  local t = nil\n  t.x = 1\nend\n", "lua_loop",
                        "Message: lua \\('calling function lua_loop'\\): world.lua:3: attempt to "
                        "index local 't'"},
        ScriptErrorCase{"function lua_loop() assert(1) assert(0.6) assert(true) end\n", "lua_loop",
                        "Condition: lua_tointeger\\(lua, 1\\)\nMessage: An assert condition into "
                        "lua script was false\\."}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& info) {
        // Names come from the script text, or "no_file" when there is none.
        return caseName(info, info.param.script);
    });

// The script is only loaded to have a host; neither callback is run here.
TEST_F(ScriptFixture, AnErrorValueWithoutTextIsReportedByItsType) {
    load("function lua_loop() local t = {} t = t .. 1 end\n"
         "function lua_onInitGame() return #nil end\n");
    lua_State* lua = handle->lua;
    // The pushed table stands where reportScriptError reads the error value. Having no text, it is
    // reported as "(error value of type table)".
    EXPECT_EXIT(
        {
            lua_newtable(lua);
            reportScriptError(handle, "lua_loop", SCRIPT_ERROR_CALLING_FUNCTION);
        },
        ::testing::ExitedWithCode(1),
        "lua \\('calling function lua_loop'\\): \\(error value of type table\\)");
    // A null callback name is itself refused by a check before any report is made.
    EXPECT_EXIT(reportScriptError(handle, nullptr, SCRIPT_ERROR_CALLING_FUNCTION),
                ::testing::ExitedWithCode(1), "Condition: functionName != NULL");
}

// Expected values: 2.5 to 2 and 3.5 to 4 show ties going to the even neighbour, -2.5 to -2 holds
// for negatives too, and the numeric string '7' counts as a number.
TEST_F(ScriptFixture, ObjectCountIsRoundedHalfToEvenAndMustBeANumber) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"2.5", 2}, {"2.6", 3}, {"3.5", 4}, {"-2.5", -2}, {"'7'", 7}, {"6", 6}};
    for (const auto& c : cases) {
        load(std::string("function lua_getNbObjects() return ") + c.value + " end\n");
        int before = lua_gettop(handle->lua);
        EXPECT_EQ(getNbObjects(handle), c.expected) << c.value;
        // getNbObjects must pop whatever it pushed.
        EXPECT_EQ(lua_gettop(handle->lua), before);
        // The handle is deleted and cleared before the next iteration loads a fresh host.
        delete handle;
        handle = nullptr;
    }
    load("function lua_getNbObjects() return 'many' end\n");
    // 'many' is not a numeric string, so the lua_isnumber check ends the program.
    EXPECT_EXIT(getNbObjects(handle), ::testing::ExitedWithCode(1),
                "Condition: lua_isnumber\\(lua, -1\\)");
}

TEST_F(ScriptFixture, PrintWritesOneLinePerValue) {
    const struct {
        const char* argument;
        const char* line;
    } cases[] = {
        {"2.5", "2"},    {"2.6", "3"},         {"3.5", "4"},          {"12.7", "13"},
        {"3.9", "4"},    {"'3.9'", "4"},       {"'abc'", "abc"},      {"-0.5", "0"},
        {"nil", "nil"},  {"true", "boolean"},  {"{}", "table"},       {"print", "function"},
        {"''", ""},      {"'a b'", "a b"},     {"1e12 + 0.5", "1000000000000"},
        {"-3e9", "-3000000000"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        // runLoop loads the script, so each captured output starts with the loading announcement
        // before the printed line.
        runLoop(std::string("print(") + c.argument + ")");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Loading script 'world.lua' ... done.\nlua print: ") + c.line + "\n")
            << c.argument;
        delete handle;
        handle = nullptr;
    }
}

// Unlike print, values stored here are truncated toward zero: 3.9 gives 3 and -3.9 gives -3. The
// numeric key 5 is stored as "5", and '12.8' gives 12. addToGlobalVar on a missing name starts
// from 0 and returns the new total: 7, then 7 + 2 (2.7 truncated) = 9.
TEST_F(ScriptFixture, GlobalVariablesStoreTruncatedIntegers) {
    runLoop("setGlobalVar('a', 3.9)\n"
            "setGlobalVar('neg', -3.9)\n"
            "setGlobalVar(5, 2)\n"
            "setGlobalVar('text number', '12.8')\n"
            "setGlobalVar('b', getGlobalVar('a') * 10)\n"
            "setGlobalVar('sum', addToGlobalVar('missing', 7))\n"
            "setGlobalVar('sum2', addToGlobalVar('missing', 2.7))\n"
            "setGlobalVar('absent', getGlobalVar('nothing here'))\n");
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "a"), 3);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "neg"), -3);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "5"), 2);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "text number"), 12);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "b"), 30);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "sum"), 7);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "sum2"), 9);
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "missing"), 9);
    // Reading an unknown name yields 0, and the next line shows the read creates no entry.
    EXPECT_EQ(getScriptGlobal(handle->context.globals, "absent"), 0);
    EXPECT_EQ(handle->context.globals.count("nothing here"), 0u);
}

// The three calls only record requests in the context for the frame loop to carry out. The number
// 2 given to saveGame is kept as the text "2".
TEST_F(ScriptFixture, RequestsToTheFrameLoop) {
    runLoop("loadGame('slot1.sav') saveGame(2) quitGame()");
    EXPECT_EQ(handle->context.pendingLoadGameFile, "slot1.sav");
    EXPECT_EQ(handle->context.pendingSaveGameFile, "2");
    EXPECT_TRUE(handle->context.quitRequested);
}

// Wrong argument counts and argument types end the program with the check.
struct ArgumentCase {
    const char* call;
    const char* condition;
};

class ScriptArgumentTest : public ScriptFixture,
                           public ::testing::WithParamInterface<ArgumentCase> {};

// The call runs inside lua_loop with no current object, which getCurrentObjectPosition relies on
// to be refused. The "\n" after the condition requires the check's text to end the Condition line.
TEST_P(ScriptArgumentTest, IsRefusedWithTheCheck) {
    load(std::string("function lua_loop() ") + GetParam().call + " end\n");
    ASSERT_EQ(handle->context.currentObject, nullptr);
    EXPECT_EXIT(callScriptFunction(handle, "lua_loop"), ::testing::ExitedWithCode(1),
                std::string("Condition: ") + GetParam().condition + "\n");
}

// The conditions are regexes, so parentheses are escaped.
INSTANTIATE_TEST_SUITE_P(
    Game, ScriptArgumentTest,
    ::testing::Values(ArgumentCase{"print()", "argc == 1"},
                      ArgumentCase{"print(1, 2)", "argc == 1"},
                      ArgumentCase{"assert()", "argc == 1"},
                      ArgumentCase{"setGlobalVar('a')", "argc == 2"},
                      ArgumentCase{"getGlobalVar()", "argc == 1"},
                      ArgumentCase{"addToGlobalVar('a', 1, 2)", "argc == 2"},
                      ArgumentCase{"getTime(1)", "argc == 0"},
                      ArgumentCase{"quitGame(nil)", "argc == 0"},
                      ArgumentCase{"setGlobalVar({}, 1)", "lua_isstring\\(lua, 1\\)"},
                      ArgumentCase{"setGlobalVar('a', 'x')", "lua_isnumber\\(lua, 2\\)"},
                      ArgumentCase{"getGlobalVar(true)", "lua_isstring\\(lua, 1\\)"},
                      ArgumentCase{"addToGlobalVar('a', nil)", "lua_isnumber\\(lua, 2\\)"},
                      ArgumentCase{"loadGame(nil)", "lua_isstring\\(lua, index\\)"},
                      ArgumentCase{"saveGame({})", "lua_isstring\\(lua, index\\)"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) {
        return caseName(info, info.param.call);
    });

// setColor(255.5, ...) is refused by the upper bound, and setFogColor(0, 0, -0.6) by the lower
// bound, so the bounds apply after rounding (255.5 rounds to 256, -0.6 to -1). draw3DModel(5),
// unload2DSprite('x') and playSound(nil) pass values that name nothing loaded.
INSTANTIATE_TEST_SUITE_P(
    Engine, ScriptArgumentTest,
    ::testing::Values(
        ArgumentCase{"load3DModel()", "argc == 1"},
        ArgumentCase{"load3DModelAnimated('obj_player/player_frame1.obj')", "argc >= 2"},
        ArgumentCase{"draw3DModel()", "argc == 1"},
        ArgumentCase{"draw2DSprite(nil, 1)", "argc == 3"},
        ArgumentCase{"drawText('a', 1)", "argc == 3"},
        ArgumentCase{"getKey('ab')", "chars.size\\(\\) == 1"},
        ArgumentCase{"getKey('')", "chars.size\\(\\) == 1"},
        ArgumentCase{"getKey(nil)", "lua_isstring\\(lua, index\\)"},
        ArgumentCase{"getPlayerPosition(1)", "lua_gettop\\(lua\\) == 0"},
        ArgumentCase{"getCameraAngleAndDistance(1, 2)", "lua_gettop\\(lua\\) == 0"},
        ArgumentCase{"setPlayerSpeed(1, 2)", "argc == 3"},
        ArgumentCase{"setModelAnimationSpeed(nil)", "argc == 2"},
        ArgumentCase{"setColor(255, 255, 255, 256)",
                     "r < 256 && g < 256 && b < 256 && a < 256"},
        ArgumentCase{"setColor(-1, 0, 0, 0)", "r >= 0 && g >= 0 && b >= 0 && a >= 0"},
        ArgumentCase{"setColor(255.5, 0, 0, 0)", "r < 256 && g < 256 && b < 256 && a < 256"},
        ArgumentCase{"setFogColor(0, 256, 0)",
                     "r < 256 && g < 256 && b < 256\nMessage: Called from world.lua:1 \\(in lua_loop\\)"},
        ArgumentCase{"setFogColor(0, 0, -0.6)",
                     "r >= 0 && g >= 0 && b >= 0\nMessage: Called from world.lua:1 \\(in lua_loop\\)"},
        ArgumentCase{"setFogColor(1, 2, 3, 4)", "argc == 3"},
        ArgumentCase{"createCube(1, 2, 3)", "argc == 7"},
        ArgumentCase{"isCollidingPoint()", "argc == 3"},
        ArgumentCase{"draw2DWorld(1)", "argc == 0"},
        ArgumentCase{"draw3DModel(5)", "modelp != 0"},
        ArgumentCase{"unload2DSprite('x')", "spritep != 0"},
        ArgumentCase{"playSound(nil)", "soundp != 0"},
        ArgumentCase{"getCurrentObjectPosition()", "currentObject != NULL"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) {
        return caseName(info, info.param.call);
    });

// Positions become cube and region numbers: NaN, infinities and values
// beyond 1e9 (also those too big for float32) are refused, by a check that
// names the function, before anything is moved, drawn or created.
#define POSITION_REFUSED(function)                                                         \
    function "\\(x, y, z\\): finite, within 1e9\nMessage: A position given to " function \
             " must be three finite numbers from -1e9 to 1e9.\nCalled from world.lua:1 "  \
             "\\(in lua_loop\\)"
// Like POSITION_REFUSED, but for numbers that need only be finite and fit in float32; names lists
// the parameters as the check spells them.
#define NOT_FINITE(function, names)                                                   \
    function "\\(" names "\\): finite\nMessage: The numbers given to " function         \
             " must be finite 32-bit numbers \\(not NaN, not an infinity, not beyond " \
             "3.4e38\\).\nCalled from world.lua:1 \\(in lua_loop\\)"

// Covers NaN, infinities, 1e38 (a finite float32 but beyond 1e9), -1000000001 (just past the
// bound), 1e300 and -2^131, and 4e38 (beyond float32).
INSTANTIATE_TEST_SUITE_P(
    Positions, ScriptArgumentTest,
    ::testing::Values(
        ArgumentCase{"startCubeCreation(0/0, 1e38, -1/0)", POSITION_REFUSED("startCubeCreation")},
        ArgumentCase{"startCubeCreation(0, 1e38, 0)", POSITION_REFUSED("startCubeCreation")},
        ArgumentCase{"startCubeCreation(0, 0, -1000000001)", POSITION_REFUSED("startCubeCreation")},
        ArgumentCase{"setPlayerPosition(1e300, 0, 0)", POSITION_REFUSED("setPlayerPosition")},
        ArgumentCase{"setPlayerPosition(0, -2^31 * 2^100, 0)", POSITION_REFUSED("setPlayerPosition")},
        ArgumentCase{"setCurrentObjectPosition(0, 0/0, 0)",
                     POSITION_REFUSED("setCurrentObjectPosition")},
        ArgumentCase{"setCurrentObjectPosition(0, 0, 4e38)",
                     POSITION_REFUSED("setCurrentObjectPosition")},
        ArgumentCase{"isCollidingPoint(0, 0, -1/0)", POSITION_REFUSED("isCollidingPoint")},
        ArgumentCase{"setPlayerSpeed(0/0, 0, 0)",
                     NOT_FINITE("setPlayerSpeed", "forward, vertical, side")},
        ArgumentCase{"setPlayerSpeed(1, 1e300, 0)",
                     NOT_FINITE("setPlayerSpeed", "forward, vertical, side")},
        ArgumentCase{"setCameraAngleAndDistance(0, 0, 1/0)",
                     NOT_FINITE("setCameraAngleAndDistance", "pitch, yaw, distance")}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) {
        return caseName(info, info.param.call);
    });

#undef POSITION_REFUSED
#undef NOT_FINITE

// The ends of the range are positions like any other.
TEST_F(ScriptFixture, PositionsUpTo1e9AreAccepted) {
    // The test passes if neither call is refused: both bounds are inclusive, and -0 is accepted.
    runLoop("setCurrentObjectPosition(1e9, -1e9, 0.5)\n"
            "setCurrentObjectPosition(-1000000000, 1000000000, -0)");
}

TEST_F(ScriptFixture, FogColourComponentsAreRoundedToNearest) {
    // Ties go to the even neighbour: 2.5 gives 2, 2.6 gives 3 and 3.5 gives 4. Alpha is always
    // 255.
    runLoop("setFogColor(2.5, 2.6, 3.5)");
    EXPECT_EQ(GLManager::fogColour, Colour(2, 3, 4, 255));
    runLoop("setFogColor(255, 0, 0.4)");
    EXPECT_EQ(GLManager::fogColour, Colour(255, 0, 0, 255));
    // fogColour is static, so it is set back to white for later tests.
    GLManager::fogColour = Colour(255, 255, 255, 255);
}

// The saved-game block of the global variables, behind a player's block.
class GlobalsBlockTest : public ScriptFixture {
protected:
    // Returns the globals block exactly as SavedGame::writeGlobals writes it.
    std::string save() {
        ByteWriter out;
        SavedGame::writeGlobals(out, globals);
        return std::string(out.bytes().begin(), out.bytes().end());
    }
    // The parser's verdict on a player's block followed by bytes; the
    // globals read when it accepts them.
    std::string loadBytes(const std::string& bytes) {
        // A zeroed player's block of PLAYER_BLOCK_BYTES goes in front, so the byte positions in
        // the reports count from the file start. The cases below show it is 24 bytes.
        const std::string file = std::string(SavedGame::PLAYER_BLOCK_BYTES, '\0') + bytes;
        SavedGameContents contents;
        const std::string problem = SavedGame::parse(
            reinterpret_cast<const unsigned char*>(file.data()), file.size(), contents);
        // The fixture's globals are replaced only when the parser accepts the bytes, so after a
        // refusal they keep what they held.
        if (problem.empty()) globals = contents.globals;
        return problem;
    }
    GlobalVariables globals;
};

// Little-endian 32-bit two's complement. For example, 70000 (0x11170) gives the bytes 0x70, 0x11,
// 0x01, 0x00.
static std::string le32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8),
                       static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
}

TEST_F(GlobalsBlockTest, WritesNameOrderAndReadsItBack) {
    // An empty store is a count of zero and nothing else.
    EXPECT_EQ(save(), le32(0));
    setScriptGlobal(globals, "b", -5);
    setScriptGlobal(globals, "B", 1);
    setScriptGlobal(globals, "abc", 70000);
    std::string bytes = save();
    // Layout: the count, then for each variable its name length, name bytes and value. Records
    // follow std::map byte order, so "B" comes before "abc", which comes before "b".
    EXPECT_EQ(bytes, le32(3) + le32(1) + "B" + le32(1) + le32(3) + "abc" + le32(70000) +
                         le32(1) + "b" + le32(-5));
    // A planted entry that must vanish shows that loading replaces the store instead of merging
    // into it.
    globals["stale"] = 9;
    EXPECT_EQ(loadBytes(bytes), "");
    EXPECT_EQ(globals,
              (std::map<std::string, int32_t>{{"B", 1}, {"abc", 70000}, {"b", -5}}));
}

// A block that is missing altogether is an empty store; one that is cut
// or damaged is refused whole, naming the byte, and nothing is taken.
TEST_F(GlobalsBlockTest, CutOrDamagedBlocksAreRefusedNamingTheByte) {
    using Map = std::map<std::string, int32_t>;
    globals["stale"] = 1;
    // No bytes after the player's block are accepted as an empty store, and the old contents are
    // dropped.
    EXPECT_EQ(loadBytes(""), "");
    EXPECT_EQ(globals, Map{});
    // Two records for "x": the second, 5, replaces the first, 4.
    EXPECT_EQ(loadBytes(le32(2) + le32(1) + "x" + le32(4) + le32(1) + "x" + le32(5)), "");
    EXPECT_EQ(globals, (Map{{"x", 5}})) << "a later duplicate wins";

    // Offsets add the 24-byte player's block. In "second record cut", 24 + 4 + 9 = 37 is where
    // record 2's name length starts, and the file is 37 + 8 = 45 bytes long. Counts, and name
    // lengths including negative ones, are checked against the bytes left before anything is read.
    const struct {
        const char* bytes;
        std::string block;
        const char* problem;
    } cases[] = {
        {"count cut", std::string("\x01\x00", 2),
         "the count of global variables is cut short (at byte 24 of 26)"},
        {"count only", le32(2),
         "the count of global variables 2 does not fit in the bytes left (at byte 24 of 28)"},
        {"value missing", le32(1) + le32(1) + "x",
         "the count of global variables 1 does not fit in the bytes left (at byte 24 of 33)"},
        {"second record cut", le32(2) + le32(1) + "x" + le32(4) + le32(9) + "abcd",
         "the name length 9 of global variable 2 does not fit in the bytes left (at byte 37 of "
         "45)"},
        {"huge count", le32(0x7fffffff) + le32(1) + "x" + le32(4),
         "the count of global variables 2147483647 does not fit in the bytes left (at byte 24 "
         "of 37)"},
        {"name longer than the file", le32(1) + le32(0x7ffffff0) + "abcd",
         "the name length 2147483632 of global variable 1 does not fit in the bytes left (at "
         "byte 28 of 36)"},
        {"negative name length", le32(1) + le32(-4) + "abcd" + le32(1),
         "the name length -4 of global variable 1 does not fit in the bytes left (at byte 28 of "
         "40)"},
        {"bytes after the last record", le32(0) + "z",
         "1 bytes follow the last global variable (at byte 28 of 29)"},
    };
    for (const auto& c : cases) {
        // Each case starts from one known entry, which must survive the refusal.
        globals = Map{{"kept", 1}};
        EXPECT_EQ(loadBytes(c.block), c.problem) << c.bytes;
        EXPECT_EQ(globals, (Map{{"kept", 1}})) << c.bytes;
    }
}

TEST_F(ScriptFixture, PrintWritesAHandleAsItsAddress) {
    load("function lua_loop() print(handle) end\n");
    // The light userdata's address is 0x1234, which print writes in decimal as 4660.
    lua_pushlightuserdata(handle->lua, reinterpret_cast<void*>(static_cast<intptr_t>(0x1234)));
    lua_setglobal(handle->lua, "handle");
    testing::internal::CaptureStdout();
    callScriptFunction(handle, "lua_loop");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "lua print: 4660\n");
}
