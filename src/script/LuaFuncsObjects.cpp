// Script functions: the current custom object (the one whose step or drawing
// runs, or the one managed last): its position and its two variables, its
// removal; and the making of new objects.
#include "world/CustomObject.h"
#include "GLManager.h"
#include "script/CustomObjectScript.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "Scene3D.h"

#include <GL/glew.h>

// getCurrentObjectPosition() -> x, y, z
int script_getCurrentObjectPosition(lua_State* lua) {
    const Vector3f& p = scriptCurrentObject(lua).position;
    pushNumber(lua, p.x());
    pushNumber(lua, p.y());
    pushNumber(lua, p.z());
    return 3;
}

// setCurrentObjectPosition(x, y, z)
int script_setCurrentObjectPosition(lua_State* lua) {
    CustomObject* currentObject = scriptContext(lua).currentObject;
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
    scriptCurrentObject(lua).*variable = argFloat(lua, 1);
    return 0;
}

static int getObjectVariable(lua_State* lua, float CustomObject::*variable) {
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

// createObject(type, x, y, z)
int script_createObject(lua_State* lua) {
    const int32_t type = argInteger(lua, 1);
    SCRIPT_CHECK_AS(type >= 0 && type < MAX_CUSTOM_OBJECT_TYPE, "0 <= type < 65536",
                    "The object type must be 0 to 65535.");
    const Vector3f p = argPosition(lua, 2, "createObject");
    SCRIPT_CHECK_AS(createScriptObject(scriptContext(lua), CustomObject(p, type)), "placed",
                    "The object cannot be placed there (see the console).");
    return 0;
}

// removeCurrentObject()
int script_removeCurrentObject(lua_State* lua) {
    removeScriptObject(scriptContext(lua), scriptCurrentObject(lua));
    return 0;
}
