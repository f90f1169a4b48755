#include "script/ScriptContext.h"

#include <lua.hpp>

ScriptContext& scriptContext(lua_State* lua) {
    return *static_cast<ScriptContext*>(lua_touserdata(lua, lua_upvalueindex(1)));
}
