// The game script host: one Lua 5.1 interpreter with none of the standard
// library but the libraries the game asks for (math, string, table), the
// engine's script functions registered as globals (and the string
// library's pattern functions replaced by ones with a step budget), calls
// of the script's "lua_*" callbacks by name, a memory cap whose report
// names the script line, a stop for a callback that runs too long and for
// the callbacks of one frame that run too long together, and the report
// of script errors: fatal at start-up, or, for a
// script loaded live (a reload), kept as the script's failure while the
// game runs on without it. Each interpreter owns the state its script
// functions share between calls (ScriptContext). Relies on Lua 5.1, the
// fatal report (FailCheck), the platform's clock and the script function
// table (LuaFuncs).
#pragma once

#include "script/ScriptContext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;
class SoundCache;
class Font;
struct CustomObject;

// How an interpreter is made.
struct ScriptOptions {
    // Names of the libraries to open: "math", "string" and "table" are
    // known; any other name is left out with a console line.
    std::vector<std::string> libraries;
    // The most memory the interpreter may hold; an allocation past it is
    // the script's memory error.
    size_t memoryLimitBytes = size_t(512) << 20;
    // A callback (with the callbacks it runs inside) still running after
    // this is stopped with an error naming its script line.
    int64_t runLimitMicros = 5000000;
    // All the callbacks of one frame together (lua_loop, the custom
    // objects' steps and draws, ...) are stopped in the same way once
    // they have run this long in all: nine callbacks of 4 s each are
    // not a 36-second frame. The frame is the engine's (beginScriptFrame).
    int64_t frameLimitMicros = 5000000;
    // The clock both limits read (microseconds); tests give their own.
    int64_t (*clock)() = nullptr;
    // Live: errors (the file's, a callback's, a refused engine call) are
    // kept as the failure instead of ending the program.
    bool live = false;
};

// The library names of a "script_libraries" setting: words separated by
// spaces or commas.
std::vector<std::string> scriptLibraryNames(const std::string& setting);

// Owns one interpreter state; destroying the handle closes the state.
class ScriptHandle {
public:
    explicit ScriptHandle(const ScriptOptions& options = ScriptOptions());
    ~ScriptHandle();
    ScriptHandle(const ScriptHandle&) = delete;
    ScriptHandle& operator=(const ScriptHandle&) = delete;

    lua_State* lua;
    ScriptContext context;
    ScriptOptions options;

    // The first error of a live script ("lua ('calling function
    // lua_loop'): world.lua:9: ..."); empty while it runs well. Once set,
    // no callback of the script runs again.
    std::string failure;
    bool failed() const { return !failure.empty(); }

    // Memory the interpreter holds, and whether an allocation was refused
    // for the cap.
    size_t memoryUsed = 0;
    bool memoryRefused = false;
    // The script line that asked for the refused memory ("world.lua:12"),
    // for the report; empty when it was asked outside script code.
    char memoryRefusedAt[200] = "";
    // Engine calls into the script now running, and when the outermost
    // began (the run limit counts from there).
    int callDepth = 0;
    int64_t callStartMicros = 0;
    // Time the script's finished calls took in the current frame.
    int64_t frameUsedMicros = 0;
    int64_t now() const;
};

// A new frame begins: the frame's time budget starts again.
void beginScriptFrame(ScriptHandle* handle);

enum ScriptErrorKind { SCRIPT_ERROR_IN_FILE, SCRIPT_ERROR_CALLING_FUNCTION };

// Creates the interpreter with a fresh context (no global variables, no
// request) holding the sound cache and font, registers the script
// functions, makes it the script custom objects call and runs the game
// script file.
// A live script whose file fails is returned with its failure set.
ScriptHandle* loadScript(SoundCache* sound, Font* font,
                         const ScriptOptions& options = ScriptOptions());

// The handle that owns an interpreter state (null for a foreign state).
ScriptHandle* scriptHandleOf(lua_State* lua);

// Calls the global function `name` with no arguments; the interpreter's
// stack is left as it was. A failure ends the program with the script
// error report; a live script keeps it as its failure instead. Nothing is
// called once a script has failed.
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
