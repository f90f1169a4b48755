// Script functions: console output and checks, time, the global variable
// store, saved games and quitting.
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "FrameClock.h"
#include "script/GameFileAccess.h"
#include "script/ScriptGlobals.h"

#include <cinttypes>
#include <cstdio>

// print(value)
int script_print(lua_State* lua) {
    std::string text;
    if (lua_isuserdata(lua, 1)) {
        text = std::to_string(static_cast<long long>(
            reinterpret_cast<intptr_t>(lua_touserdata(lua, 1))));
    } else if (lua_isnumber(lua, 1)) {
        text = std::to_string(
            static_cast<long long>(roundHalfEven64(static_cast<double>(lua_tonumber(lua, 1)))));
    } else if (lua_isstring(lua, 1)) {
        size_t length = 0;
        const char* s = lua_tolstring(lua, 1, &length);
        text.assign(s, length);
    } else {
        // nil, booleans, tables and functions have no text: show the type.
        text = lua_typename(lua, lua_type(lua, 1));
    }
    std::printf("lua print: %s\n", text.c_str());
    std::fflush(stdout);
    return 0;
}

// assert(value)
int script_assert(lua_State* lua) {
    SCRIPT_CHECK_AS(scriptToInteger(lua, 1) != 0, "lua_tointeger(lua, 1)",
                    "An assert condition into lua script was false.");
    return 0;
}

// getPeriodDuration() -> microseconds
int script_getPeriodDuration(lua_State* lua) {
    pushNumber(lua, static_cast<double>(static_cast<int64_t>(framePeriodMicros)));
    return 1;
}

// setGlobalVar(name, value)
int script_setGlobalVar(lua_State* lua) {
    CK_CHECK(lua_isstring(lua, 1));
    CK_CHECK(lua_isnumber(lua, 2));
    setScriptGlobal(scriptContext(lua).globals, argText(lua, 1), argTruncated(lua, 2));
    return 0;
}

// getGlobalVar(name) -> value
int script_getGlobalVar(lua_State* lua) {
    CK_CHECK(lua_isstring(lua, 1));
    pushNumber(lua, getScriptGlobal(scriptContext(lua).globals, argText(lua, 1)));
    return 1;
}

// addToGlobalVar(name, value) -> new value
int script_addToGlobalVar(lua_State* lua) {
    CK_CHECK(lua_isstring(lua, 1));
    CK_CHECK(lua_isnumber(lua, 2));
    pushNumber(lua,
               addToScriptGlobal(scriptContext(lua).globals, argText(lua, 1), argTruncated(lua, 2)));
    return 1;
}

// getTime() -> milliseconds
int script_getTime(lua_State* lua) {
    pushNumber(lua, elapsedMilliseconds());
    return 1;
}

// quitGame()
int script_quitGame(lua_State* lua) {
    scriptContext(lua).quitRequested = true;
    return 0;
}

// The saved game's file name argument: a plain file name of the game
// folder that is not one of the game's own files, nor a link or anything
// but a regular file, nor the world changes kept beside a saved game (a
// save under such a name would replace another save's changes). The frame
// loop checks it again when it acts.
static std::string savedGameName(lua_State* lua) {
    const std::string name = argText(lua, 1);
    std::string problem = GameFileAccess::fileProblem(name);
    const std::string companion = GameFileAccess::kWorldChangesSuffix;
    if (problem.empty() && name.size() >= companion.size() &&
        name.compare(name.size() - companion.size(), companion.size(), companion) == 0)
        problem = "it is the name of a saved game's world changes";
    SCRIPT_CHECK_AS(problem.empty(), "a plain file name in the game folder",
                    ("'" + name + "' cannot be a saved game: " + problem + ".").c_str());
    return name;
}

// loadGame(file)
int script_loadGame(lua_State* lua) {
    scriptContext(lua).pendingLoadGameFile = savedGameName(lua);
    return 0;
}

// saveGame(file)
int script_saveGame(lua_State* lua) {
    scriptContext(lua).pendingSaveGameFile = savedGameName(lua);
    return 0;
}
