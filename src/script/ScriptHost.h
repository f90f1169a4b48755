// The game script host: one Lua 5.1 interpreter with no standard library,
// the engine's script functions registered as globals, calls of the
// script's "lua_*" callbacks by name, and the fatal report of script errors.
// Each interpreter owns the state its script functions share between calls
// (ScriptContext). Relies on Lua 5.1, the fatal report (FailCheck) and the
// script function table (LuaFuncs).
#pragma once

#include "script/ScriptContext.h"

#include <cstdint>
#include <string>

struct lua_State;
class SoundCache;
class Font;
struct CustomObject;

// Owns one interpreter state; destroying the handle closes the state.
class ScriptHandle {
public:
    ScriptHandle();
    ~ScriptHandle();
    ScriptHandle(const ScriptHandle&) = delete;
    ScriptHandle& operator=(const ScriptHandle&) = delete;

    lua_State* lua;
    ScriptContext context;
};

enum ScriptErrorKind { SCRIPT_ERROR_IN_FILE, SCRIPT_ERROR_CALLING_FUNCTION };

// Creates the interpreter with a fresh context (no global variables, no
// request) holding the sound cache and font, registers the script
// functions, makes it the script custom objects call and runs the game
// script file.
ScriptHandle* loadScript(SoundCache* sound, Font* font);

// The handle that owns an interpreter state (null for a foreign state).
ScriptHandle* scriptHandleOf(lua_State* lua);

// Calls the global function `name` with no arguments; the interpreter's
// stack is left as it was. A failure ends the program with the script
// error report.
void callScriptFunction(ScriptHandle* handle, const char* name);

// Ends the program with "lua ('in file <name>'): <error>" or
// "lua ('calling function <name>'): <error>", the error value being the top
// of the interpreter's stack.
[[noreturn]] void reportScriptError(ScriptHandle* handle, const char* functionName,
                                    ScriptErrorKind kind);

// The script's count of custom object types ("lua_getNbObjects").
int32_t getNbObjects(ScriptHandle* handle);

// Makes the object current and measures its distance to the player of the
// context's world (from the origin when there is none).
void setCurrentObject(ScriptContext& context, CustomObject* object);

// The interpreter's conversion of a value to an integer, rounding to the
// nearest integer with halves going to the even neighbour. Values beyond
// the 32-bit range saturate.
int32_t scriptToInteger(lua_State* lua, int index);
int32_t roundHalfEven(double value);
// The same over the interpreter's full integer range (64 bits).
int64_t roundHalfEven64(double value);
