#include "script/ScriptHost.h"

#include "script/CustomObjectScript.h"
#include "FailCheck.h"
#include "script/LuaFuncs.h"
#include "script/ScriptCallScope.h"
#include "script/ScriptStringFunctions.h"
#include "platform/Platform.h"

#include <lua.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

static const char* const kHandleKey = "blockscape script handle";
static const char* const kScriptFileName = "world.lua";

// Instructions between two looks at the clock of a running callback.
static const int kRunCheckInstructions = 100000;

namespace {

// Keeps the script line running when memory is refused: the interpreter's
// own memory error carries no position. Reading the call stack allocates
// nothing.
void noteRefusalLine(ScriptHandle* handle) {
    handle->memoryRefusedAt[0] = '\0';
    if (handle->lua == nullptr || handle->callDepth == 0) return;
    lua_Debug ar;
    for (int level = 0; lua_getstack(handle->lua, level, &ar); ++level) {
        if (lua_getinfo(handle->lua, "Sl", &ar) && ar.currentline > 0) {
            std::snprintf(handle->memoryRefusedAt, sizeof(handle->memoryRefusedAt), "%s:%d",
                          ar.short_src, ar.currentline);
            return;
        }
    }
}

// The interpreter's allocator, holding it under the handle's memory cap.
void* cappedAllocate(void* owner, void* block, size_t oldSize, size_t newSize) {
    ScriptHandle* handle = static_cast<ScriptHandle*>(owner);
    if (newSize == 0) {
        std::free(block);
        handle->memoryUsed -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && handle->memoryUsed - oldSize + newSize > handle->options.memoryLimitBytes) {
        if (!handle->memoryRefused) noteRefusalLine(handle);
        handle->memoryRefused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved) handle->memoryUsed = handle->memoryUsed - oldSize + newSize;
    return moved;
}

int unprotectedError(lua_State* lua) {
    const char* text = lua_tostring(lua, -1);
    CK_FAIL_MSG(std::string("lua (unprotected): ") + (text ? text : "(no message)"));
}

// Stops a callback that has run past the run limit, naming the script line
// it was at. Nothing here may need unwinding: the error jumps out.
void runawayHook(lua_State* lua, lua_Debug*) {
    ScriptHandle* handle = scriptHandleOf(lua);
    if (handle == nullptr || handle->callDepth == 0) return;
    const int64_t running = handle->now() - handle->callStartMicros;
    const bool callTooLong = running > handle->options.runLimitMicros;
    const bool frameTooLong = handle->frameUsedMicros + running > handle->options.frameLimitMicros;
    if (!callTooLong && !frameTooLong) return;
    lua_Debug ar;
    char where[300] = "";
    if (lua_getstack(lua, 0, &ar) && lua_getinfo(lua, "Sl", &ar) && ar.currentline > 0)
        std::snprintf(where, sizeof(where), "%s:%d: ", ar.short_src, ar.currentline);
    // A call that is the bulk of the frame's time is an endless loop of
    // its own; otherwise the frame's callbacks together went too far.
    if (callTooLong || running >= handle->frameUsedMicros)
        lua_pushfstring(lua, "%sthe script ran for more than %d seconds without returning (an endless loop?)",
                        where, static_cast<int>(handle->options.runLimitMicros / 1000000));
    else
        lua_pushfstring(lua,
                        "%sthe script's callbacks ran for more than %d seconds in all in one frame",
                        where, static_cast<int>(handle->options.frameLimitMicros / 1000000));
    lua_error(lua);
}

void openLibrary(lua_State* lua, lua_CFunction open, const char* name) {
    lua_pushcfunction(lua, open);
    lua_pushstring(lua, name);
    lua_call(lua, 1, 0);
}

void openLibraries(lua_State* lua, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == "math") {
            openLibrary(lua, luaopen_math, LUA_MATHLIBNAME);
        } else if (name == "string") {
            openLibrary(lua, luaopen_string, LUA_STRLIBNAME);
            installScriptStringFunctions(lua);
        } else if (name == "table") {
            openLibrary(lua, luaopen_table, LUA_TABLIBNAME);
        } else {
            std::cout << "script_libraries: '" << name
                      << "' is not opened (only math, string and table can be)" << std::endl;
        }
    }
}

// Marks an engine call into the script, timing the outermost.
class ScriptRun {
public:
    explicit ScriptRun(ScriptHandle* parHandle) : handle(parHandle) {
        if (handle->callDepth++ == 0) {
            handle->callStartMicros = handle->now();
            handle->memoryRefused = false;
        }
    }
    ~ScriptRun() {
        if (--handle->callDepth == 0)
            handle->frameUsedMicros += handle->now() - handle->callStartMicros;
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

private:
    ScriptHandle* handle;
};

// The text of a script error: "lua ('in file world.lua'): <error>" or
// "lua ('calling function <name>'): <error>", the error value being the top
// of the interpreter's stack.
std::string scriptErrorText(ScriptHandle* handle, const char* functionName, ScriptErrorKind kind) {
    std::string text = "lua ('";
    text += kind == SCRIPT_ERROR_IN_FILE ? "in file " : "calling function ";
    text += functionName;
    text += "'): ";
    lua_State* lua = handle ? handle->lua : nullptr;
    const char* error = lua ? lua_tostring(lua, -1) : nullptr;
    if (error) {
        const bool memory = handle->memoryRefused && std::string(error) == "not enough memory";
        if (memory && handle->memoryRefusedAt[0] != '\0')
            text += std::string(handle->memoryRefusedAt) + ": ";
        text += error;
        if (memory)
            text += " (the script went past its memory cap of " +
                    std::to_string(handle->options.memoryLimitBytes >> 20) +
                    " MB, script_memory_mb in config.xml)";
    } else {
        // An error value with no text form, such as a table.
        text += "(error value of type ";
        text += lua ? lua_typename(lua, lua_type(lua, -1)) : "unknown";
        text += ")";
    }
    return text;
}

// A failed call: the fatal report, or the live script's failure.
void scriptFailed(ScriptHandle* handle, const char* functionName, ScriptErrorKind kind) {
    if (!handle->options.live) reportScriptError(handle, functionName, kind);
    if (handle->failure.empty()) {
        handle->failure = scriptErrorText(handle, functionName, kind);
        std::cout << "Script error: " << handle->failure << std::endl;
    }
}

// Loads the game script as a chunk from its text, with the error on the
// stack when it cannot: the file is read without waiting (a named pipe is
// refused), a first line beginning with '#' is skipped (its line still
// counts), and precompiled Lua is refused: bytecode is not checked by the
// interpreter and could step outside everything the engine allows.
bool loadScriptText(lua_State* lua, const char* fileName) {
    std::vector<unsigned char> bytes;
    switch (platform::readWholeFile(fileName, bytes)) {
    case platform::FileReadResult::ok: break;
    case platform::FileReadResult::notRegularFile:
        lua_pushfstring(lua, "cannot read %s: it is not a regular file", fileName);
        return false;
    default:
        lua_pushfstring(lua, "cannot open %s: %s", fileName, std::strerror(errno));
        return false;
    }
    const char* text = reinterpret_cast<const char*>(bytes.data());
    size_t size = bytes.size();
    size_t skipped = 0;
    if (size > 0 && text[0] == '#')
        while (skipped < size && text[skipped] != '\n') ++skipped;
    // The first byte of the chunk itself, after the skipped line's break.
    const size_t first = skipped > 0 && skipped < size ? skipped + 1 : skipped;
    if (first < size && text[first] == LUA_SIGNATURE[0]) {
        lua_pushfstring(lua,
                        "%s is precompiled Lua (bytecode), which the engine does not run; "
                        "give the script as text",
                        fileName);
        return false;
    }
    const std::string chunkName = std::string("@") + fileName;
    return luaL_loadbuffer(lua, text + skipped, size - skipped, chunkName.c_str()) == 0;
}

}  // namespace

std::vector<std::string> scriptLibraryNames(const std::string& setting) {
    std::vector<std::string> names;
    std::string word;
    for (char c : setting + " ") {
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty()) names.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return names;
}

ScriptHandle::ScriptHandle(const ScriptOptions& parOptions) : lua(nullptr), options(parOptions) {
    lua = lua_newstate(cappedAllocate, this);
    CK_CHECK_MSG(lua != NULL, "The script interpreter could not be created.");
    lua_atpanic(lua, unprotectedError);
    lua_pushlightuserdata(lua, this);
    lua_setfield(lua, LUA_REGISTRYINDEX, kHandleKey);
    lua_sethook(lua, runawayHook, LUA_MASKCOUNT, kRunCheckInstructions);
    openLibraries(lua, options.libraries);
}

int64_t ScriptHandle::now() const {
    return options.clock ? options.clock() : platform::monotonicMicros();
}

void beginScriptFrame(ScriptHandle* handle) {
    if (handle) handle->frameUsedMicros = 0;
}

ScriptHandle* scriptHandleOf(lua_State* lua) {
    lua_getfield(lua, LUA_REGISTRYINDEX, kHandleKey);
    ScriptHandle* handle = static_cast<ScriptHandle*>(lua_touserdata(lua, -1));
    lua_pop(lua, 1);
    return handle;
}

ScriptHandle::~ScriptHandle() {
    releaseCustomObjectScript(this);
    lua_close(lua);
}

int32_t roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    double r = std::nearbyint(value);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

int64_t roundHalfEven64(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    if (r >= 9223372036854775807.0) return INT64_MAX;
    if (r <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(r);
}

int32_t scriptToInteger(lua_State* lua, int index) {
    return roundHalfEven(static_cast<double>(lua_tonumber(lua, index)));
}

ScriptHandle* loadScript(SoundCache* sound, Font* font, const ScriptOptions& options) {
    std::printf("Loading script '%s' ... ", kScriptFileName);
    std::fflush(stdout);

    ScriptHandle* handle = new ScriptHandle(options);
    handle->context.sound = sound;
    handle->context.font = font;
    handle->context.recoverChecks = options.live;
    registerScriptFunctions(handle->lua, &handle->context);
    installCustomObjectScript();
    useCustomObjectScript(handle);

    lua_State* lua = handle->lua;
    {
        ScriptRun run(handle);
        ScriptCallScope scope(lua, "main chunk");
        if (!loadScriptText(lua, kScriptFileName) || lua_pcall(lua, 0, LUA_MULTRET, 0) != 0)
            scriptFailed(handle, kScriptFileName, SCRIPT_ERROR_IN_FILE);
    }
    lua_settop(lua, 0);

    std::printf("done.\n");
    std::fflush(stdout);
    return handle;
}

void callScriptFunction(ScriptHandle* handle, const char* name) {
    if (handle->failed()) return;
    lua_State* lua = handle->lua;
    int depth = lua_gettop(lua);
    {
        ScriptRun run(handle);
        ScriptCallScope scope(lua, name);
        lua_getglobal(lua, name);
        if (lua_pcall(lua, 0, 1, 0) != 0) scriptFailed(handle, name, SCRIPT_ERROR_CALLING_FUNCTION);
    }
    lua_settop(lua, depth);
}

void reportScriptError(ScriptHandle* handle, const char* functionName, ScriptErrorKind kind) {
    CK_CHECK(functionName != NULL);
    CK_FAIL_MSG(scriptErrorText(handle, functionName, kind));
}

int32_t getNbObjects(ScriptHandle* handle) {
    if (handle->failed()) return 0;
    lua_State* lua = handle->lua;
    int depth = lua_gettop(lua);
    int32_t count = 0;
    {
        ScriptRun run(handle);
        ScriptCallScope scope(lua, "lua_getNbObjects");
        lua_getglobal(lua, "lua_getNbObjects");
        if (lua_pcall(lua, 0, 1, 0) != 0) {
            scriptFailed(handle, "lua_getNbObjects", SCRIPT_ERROR_CALLING_FUNCTION);
        } else if (!lua_isnumber(lua, -1)) {
            if (!handle->options.live) CK_CHECK(lua_isnumber(lua, -1));
            lua_pushstring(lua, "lua_getNbObjects must return a number");
            scriptFailed(handle, "lua_getNbObjects", SCRIPT_ERROR_CALLING_FUNCTION);
        } else {
            count = scriptToInteger(lua, -1);
        }
    }
    lua_settop(lua, depth);
    return count;
}
