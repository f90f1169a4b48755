#include "script/ScriptHost.h"

#include "script/CustomObjectScript.h"
#include "FailCheck.h"
#include "script/LuaFuncs.h"
#include "script/ScriptCallScope.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <string>

static const char* const kHandleKey = "blockscape script handle";
static const char* const kScriptFileName = "world.lua";

ScriptHandle::ScriptHandle() : lua(luaL_newstate()) {
    CK_CHECK_MSG(lua != NULL, "The script interpreter could not be created.");
    lua_pushlightuserdata(lua, this);
    lua_setfield(lua, LUA_REGISTRYINDEX, kHandleKey);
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

ScriptHandle* loadScript(SoundCache* sound, Font* font) {
    std::printf("Loading script '%s' ... ", kScriptFileName);
    std::fflush(stdout);

    ScriptHandle* handle = new ScriptHandle();
    handle->context.sound = sound;
    handle->context.font = font;
    registerScriptFunctions(handle->lua, &handle->context);
    installCustomObjectScript();
    useCustomObjectScript(handle);

    lua_State* lua = handle->lua;
    ScriptCallScope scope(lua, "main chunk");
    if (luaL_loadfile(lua, kScriptFileName) != 0 || lua_pcall(lua, 0, LUA_MULTRET, 0) != 0)
        reportScriptError(handle, kScriptFileName, SCRIPT_ERROR_IN_FILE);
    lua_settop(lua, 0);

    std::printf("done.\n");
    std::fflush(stdout);
    return handle;
}

void callScriptFunction(ScriptHandle* handle, const char* name) {
    lua_State* lua = handle->lua;
    int depth = lua_gettop(lua);
    ScriptCallScope scope(lua, name);
    lua_getglobal(lua, name);
    if (lua_pcall(lua, 0, 1, 0) != 0) reportScriptError(handle, name, SCRIPT_ERROR_CALLING_FUNCTION);
    lua_settop(lua, depth);
}

void reportScriptError(ScriptHandle* handle, const char* functionName, ScriptErrorKind kind) {
    CK_CHECK(functionName != NULL);
    std::string text = "lua ('";
    text += kind == SCRIPT_ERROR_IN_FILE ? "in file " : "calling function ";
    text += functionName;
    text += "'): ";
    lua_State* lua = handle ? handle->lua : nullptr;
    const char* error = lua ? lua_tostring(lua, -1) : nullptr;
    if (error) {
        text += error;
    } else {
        // An error value with no text form, such as a table.
        text += "(error value of type ";
        text += lua ? lua_typename(lua, lua_type(lua, -1)) : "unknown";
        text += ")";
    }
    CK_FAIL_MSG(text);
}

int32_t getNbObjects(ScriptHandle* handle) {
    lua_State* lua = handle->lua;
    int depth = lua_gettop(lua);
    ScriptCallScope scope(lua, "lua_getNbObjects");
    lua_getglobal(lua, "lua_getNbObjects");
    if (lua_pcall(lua, 0, 1, 0) != 0)
        reportScriptError(handle, "lua_getNbObjects", SCRIPT_ERROR_CALLING_FUNCTION);
    CK_CHECK(lua_isnumber(lua, -1));
    int32_t count = scriptToInteger(lua, -1);
    lua_settop(lua, depth);
    return count;
}
