// Script functions: the world's point collision test and the script-driven
// cube creation of the editor.
#include "LuaArgs.h"
#include "LuaFuncs.h"
#include "ScriptProcessValues.h"
#include "World.h"

int script_isCollidingPoint(lua_State* lua) {
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 3);
    CK_CHECK(currentWorld != NULL);
    Vector3f p(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
    pushFlag(lua, currentWorld->collidesPoint(p));
    return 1;
}
