#include "script/ScriptContext.h"

#include "FailCheck.h"

#include <lua.hpp>

ScriptContext& scriptContext(lua_State* lua) {
    return *static_cast<ScriptContext*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

World& scriptWorld(lua_State* lua) {
    World* currentWorld = scriptContext(lua).world;
    CK_CHECK(currentWorld != NULL);
    return *currentWorld;
}

CustomObject& scriptCurrentObject(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    CK_CHECK(currentObject != NULL);
    return *currentObject;
}
