// Script functions: the current custom object (the one whose step runs, or
// ran last): its position and its two variables.
#include "world/CustomObject.h"
#include "GLManager.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "Scene3D.h"

#include <GL/gl.h>

// getCurrentObjectPosition() -> x, y, z
int script_getCurrentObjectPosition(lua_State* lua) {
    CK_CHECK(lua_gettop(lua) == 0);
    const Vector3f& p = scriptCurrentObject(lua).position;
    pushNumber(lua, p.x());
    pushNumber(lua, p.y());
    pushNumber(lua, p.z());
    return 3;
}

// setCurrentObjectPosition(x, y, z)
int script_setCurrentObjectPosition(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 3);
    const Vector3f p = argPosition(lua, 1, "setCurrentObjectPosition");
    if (currentObject) currentObject->position = p;
    if (GLManager::scene3D) {  // no 3D scene (no window): nothing to draw at
        glLoadMatrixf(GLManager::scene3D->viewMatrix);
        glTranslatef(p.x(), p.y(), p.z());
    }
    return 0;
}

// The two script variables of the current object, set and read alike.
static int setObjectVariable(lua_State* lua, float CustomObject::*variable) {
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 1);
    scriptCurrentObject(lua).*variable = argFloat(lua, 1);
    return 0;
}

static int getObjectVariable(lua_State* lua, float CustomObject::*variable) {
    CK_CHECK(lua_gettop(lua) == 0);
    pushNumber(lua, scriptCurrentObject(lua).*variable);
    return 1;
}

// setObjectLocalVariable1(v)
int script_setObjectLocalVariable1(lua_State* lua) {
    return setObjectVariable(lua, &CustomObject::localVariable1);
}

// setObjectLocalVariable2(v)
int script_setObjectLocalVariable2(lua_State* lua) {
    return setObjectVariable(lua, &CustomObject::localVariable2);
}

// getObjectLocalVariable1() -> v
int script_getObjectLocalVariable1(lua_State* lua) {
    return getObjectVariable(lua, &CustomObject::localVariable1);
}

// getObjectLocalVariable2() -> v
int script_getObjectLocalVariable2(lua_State* lua) {
    return getObjectVariable(lua, &CustomObject::localVariable2);
}
