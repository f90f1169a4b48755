// One running call from the engine into the game script (the file's main
// chunk or a callback such as lua_loop). While scopes are open, a failed
// engine check inside a script function names the script line that called
// the function and the callback it ran under in the fatal report, as
// "Called from world.lua:112 (in lua_loop)". Calls nest (draw3DWorld runs
// the custom objects' draw callbacks inside lua_loop); the innermost open
// scope speaks. The engine function being called is recorded too, so that
// the report names it with its signature on the line after: a wrong
// argument count as "drawText(text, x, y): expected 3 arguments, got 2",
// any other refusal as "Calling drawText(text, x, y)".
// Relies on Lua 5.1's debug interface and the report context of FailCheck.
#pragma once

#include <string>

struct lua_State;
struct ScriptFunctionEntry;

class ScriptCallScope {
public:
    // callback is kept by address: a literal or a name that outlives the
    // scope.
    ScriptCallScope(lua_State* lua, const char* callback);
    ~ScriptCallScope();
    ScriptCallScope(const ScriptCallScope&) = delete;
    ScriptCallScope& operator=(const ScriptCallScope&) = delete;

    // "world.lua:112 (in lua_loop)" while a script function called from the
    // innermost scope runs; empty otherwise (no scope open, or its script
    // code has already returned or failed).
    static std::string currentPosition();

    // An engine function called from the script begins and ends (a Lua
    // error jumping past the end is tidied when the scope closes).
    static void enterFunction(const ScriptFunctionEntry* entry, int argc);
    static void leaveFunction();

private:
    lua_State* lua;
    const char* callback;
    // Number of active interpreter frames when the scope opened.
    int baseDepth;
    ScriptCallScope* outer;
    // Engine functions recorded when the scope opened.
    size_t baseCalls;
};
