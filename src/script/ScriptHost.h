// The game script host: one Lua 5.1 interpreter with no standard library,
// the engine's script functions registered as globals, calls of the
// script's "lua_*" callbacks by name, and the fatal report of script errors.
// Also keeps the state the script functions share between calls: the sound
// cache and font given at load time, the current custom object and its
// distance to the player, and the script that custom objects call.
// Relies on Lua 5.1, the fatal report (FailCheck) and the script function
// table (LuaFuncs).
#pragma once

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
};

enum ScriptErrorKind { SCRIPT_ERROR_IN_FILE, SCRIPT_ERROR_CALLING_FUNCTION };

// Creates the interpreter, registers the script functions and runs the game
// script file. Empties the global variable store and the quit request.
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

// Makes the object current and measures its distance to the player.
void setCurrentObject(CustomObject* object);

// Forgets the current object when it is `object` (the record is about to be
// removed, overwritten or moved to other memory).
void forgetCurrentObject(const CustomObject* object);

// The interpreter's conversion of a value to an integer, rounding to the
// nearest integer with halves going to the even neighbour. Values beyond
// the 32-bit range saturate.
int32_t scriptToInteger(lua_State* lua, int index);
int32_t roundHalfEven(double value);
// The same over the interpreter's full integer range (64 bits).
int64_t roundHalfEven64(double value);

// Set by the script's full-screen sprite drawing; the world's 2D pass
// takes it (and skips its 3D drawing while it holds it), then it is cleared.
extern bool fullscreenSpriteMark;

// Shared script context.
extern SoundCache* scriptSoundCache;
extern Font* scriptFont;
extern CustomObject* currentObject;
extern float distanceToPlayer;
// The script custom objects call; set by the world update every frame.
extern ScriptHandle* customObjectScript;
