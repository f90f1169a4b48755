/*
 * Gets the context from the first upvalue of the running C function, and from it the scene and the
 * current object, ending the program through CK_CHECK when either is null.
 */
#include "script/ScriptContext.h"

#include "FailCheck.h"

#include <lua.hpp>

ScriptContext& scriptContext(lua_State* lua) {
    return *static_cast<ScriptContext*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

GameScene& scriptScene(lua_State* lua) {
    GameScene* currentScene = scriptContext(lua).scene;
    CK_CHECK(currentScene != NULL);
    return *currentScene;
}

CustomObject& scriptCurrentObject(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    CK_CHECK(currentObject != NULL);
    return *currentObject;
}
