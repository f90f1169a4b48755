// Helpers shared by the script functions: reading arguments from the
// interpreter's stack with the engine's conversions and checks, pushing
// results, and the registry of live handles (models, sprites, sounds) that
// the script holds, so that a stale or forged handle is refused.
// Relies on Lua 5.1 and the fatal report (FailCheck).
#pragma once

#include "BasicVector.h"
#include "FailCheck.h"
#include "script/ScriptHost.h"

#include <lua.hpp>

#include <string>

// A check whose reported condition is `text` rather than the expression.
#define SCRIPT_CHECK_AS(cond, text, msg)                                       \
    do {                                                                       \
        if (!(cond))                                                           \
            failCheck(__DATE__, checkSourceName(__FILE__).c_str(), text,       \
                      __LINE__, __TIME__, msg);                                \
    } while (0)

// A number argument: numeric texts convert, anything else reads as 0.
inline double argNumber(lua_State* lua, int index) {
    return static_cast<double>(lua_tonumber(lua, index));
}
inline float argFloat(lua_State* lua, int index) {
    return static_cast<float>(lua_tonumber(lua, index));
}
// A number argument truncated toward zero (saturating at the int32 range).
int32_t argTruncated(lua_State* lua, int index);
// The farthest a script may place anything from the world's origin along
// an axis. Positions become cube and region numbers (32-bit integers), so a
// value beyond this, an infinity or a NaN is a fault of the script.
constexpr double SCRIPT_POSITION_LIMIT = 1e9;
// Three number arguments from `first` on as a world position (float32).
// Each must be finite and within SCRIPT_POSITION_LIMIT, else the program
// ends with the check "<function>(x, y, z): finite, within 1e9".
Vector3f argPosition(lua_State* lua, int first, const char* function);
// Three number arguments from `first` on that must be finite (speeds,
// angles, distances), else the check "<function>(<names>): finite" fails.
Vector3f argFinite3(lua_State* lua, int first, const char* function, const char* names);
// An integer argument: rounded to nearest, halves to even.
inline int32_t argInteger(lua_State* lua, int index) { return scriptToInteger(lua, index); }
// Three number arguments from index first on, as a vector.
inline Vector3f argVector3f(lua_State* lua, int first) {
    return Vector3f(argFloat(lua, first), argFloat(lua, first + 1), argFloat(lua, first + 2));
}
// A text argument; numbers are accepted as texts. Anything else fails.
std::string argText(lua_State* lua, int index);
// The same, only its first `most` bytes (a text to draw: no frame draws
// millions of characters, and the rest would not fit on the screen).
std::string argTextPrefix(lua_State* lua, int index, size_t most);

// A file argument of a function that reads it (load3DModel, load2DSprite,
// loadSound): a text naming a file inside the game folder or the engine's
// shared asset folder (GameFileAccess::readProblem), else the program ends
// with the check "a file inside the game folder" and a message naming the
// function.
std::string argGameFile(lua_State* lua, int index, const char* function);

// The raw address of a userdata argument, or 0 for any other value.
void* argPointer(lua_State* lua, int index);

// Handle registry.
enum ScriptHandleKind { HANDLE_MODEL, HANDLE_SPRITE, HANDLE_SOUND };
void registerScriptHandle(ScriptHandleKind kind, void* p);
void unregisterScriptHandle(ScriptHandleKind kind, void* p);
bool isLiveScriptHandle(ScriptHandleKind kind, void* p);

class Animated3DModel;
class Sprite;
class Sound_Abstract;
// Handle arguments: must be a non-null userdata that names a live object of
// the kind, else the program ends ("modelp != 0", "spritep != 0",
// "soundp != 0", then the registry check).
Animated3DModel* argModel(lua_State* lua, int index);
Sprite* argSprite(lua_State* lua, int index);
Sound_Abstract* argSound(lua_State* lua, int index);
// A handle argument, checked as above and taken out of the registry: the
// caller disposes of the object.
Animated3DModel* takeModel(lua_State* lua, int index);
Sprite* takeSprite(lua_State* lua, int index);

inline void pushNumber(lua_State* lua, double v) { lua_pushnumber(lua, static_cast<lua_Number>(v)); }
inline void pushFlag(lua_State* lua, bool b) { lua_pushnumber(lua, b ? 1 : 0); }
