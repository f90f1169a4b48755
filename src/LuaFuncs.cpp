/*
 * Holds the table of functions that Lua scripts see as globals. It gives the table's length and an
 * entry by index, and registers every entry in a Lua state in table order.
 */
#include "LuaFuncs.h"

#include <lua.hpp>

// Registration order is part of the script interface: keep it.
static const ScriptFunctionEntry kScriptFunctions[] = {
    {"print", script_print},
    {"assert", script_assert},
    {"getPeriodDuration", script_getPeriodDuration},
    {"setGlobalVar", script_setGlobalVar},
    {"getGlobalVar", script_getGlobalVar},
    {"addToGlobalVar", script_addToGlobalVar},
    {"getTime", script_getTime},
    {"quitGame", script_quitGame},
    {"loadGame", script_loadGame},
    {"saveGame", script_saveGame},
};

int scriptFunctionCount() {
    return static_cast<int>(sizeof(kScriptFunctions) / sizeof(kScriptFunctions[0]));
}

// index must lie from 0 to scriptFunctionCount() − 1, since it indexes the table directly.
const ScriptFunctionEntry& scriptFunctionAt(int index) { return kScriptFunctions[index]; }

void registerScriptFunctions(lua_State* lua) {
    // Each entry becomes a global of its name in this Lua state.
    for (const ScriptFunctionEntry& entry : kScriptFunctions)
        lua_register(lua, entry.name, entry.function);
}
