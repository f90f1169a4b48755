// Script functions: the current custom object (the one whose step runs, or
// ran last): its position and its two variables.
#include "world/CustomObject.h"
#include "GLManager.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "Scene3D.h"

#include <GL/gl.h>

int script_getCurrentObjectPosition(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    CK_CHECK(lua_gettop(lua) == 0);
    CK_CHECK(currentObject != NULL);
    pushNumber(lua, currentObject->position.x());
    pushNumber(lua, currentObject->position.y());
    pushNumber(lua, currentObject->position.z());
    return 3;
}

int script_setCurrentObjectPosition(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 3);
    Vector3f p(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
    if (currentObject) currentObject->position = p;
    if (GLManager::scene3D) {  // no 3D scene (no window): nothing to draw at
        glLoadMatrixf(GLManager::scene3D->viewMatrix);
        glTranslatef(p.x(), p.y(), p.z());
    }
    return 0;
}

int script_setObjectLocalVariable1(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 1);
    CK_CHECK(currentObject != NULL);
    currentObject->localVariable1 = argFloat(lua, 1);
    return 0;
}

int script_setObjectLocalVariable2(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 1);
    CK_CHECK(currentObject != NULL);
    currentObject->localVariable2 = argFloat(lua, 1);
    return 0;
}

int script_getObjectLocalVariable1(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    CK_CHECK(lua_gettop(lua) == 0);
    CK_CHECK(currentObject != NULL);
    pushNumber(lua, currentObject->localVariable1);
    return 1;
}

int script_getObjectLocalVariable2(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    CK_CHECK(lua_gettop(lua) == 0);
    CK_CHECK(currentObject != NULL);
    pushNumber(lua, currentObject->localVariable2);
    return 1;
}
