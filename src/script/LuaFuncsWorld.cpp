// Script functions: the world's point collision test and the script-driven
// cube creation.
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "scene/GameScene.h"
#include "world/IndexedWorld.h"

#include <string>

// isCollidingPoint(x, y, z) -> 1 or 0
int script_isCollidingPoint(lua_State* lua) {
    const Vector3f p = argPosition(lua, 1, "isCollidingPoint");
    GameScene& scene = scriptScene(lua);
    pushFlag(lua, scene.collidesPoint(p));
    return 1;
}

// startCubeCreation(x, y, z)
int script_startCubeCreation(lua_State* lua) {
    const Vector3f p = argPosition(lua, 1, "startCubeCreation");
    scriptScene(lua).startCubeCreation(p);
    return 0;
}

// manageCubeCreation() -> done, sx, sy, sz, ex, ey, ez
int script_manageCubeCreation(lua_State* lua) {
    // Corners read 0 when no creation runs (or in editor mode).
    Int3 start(0, 0, 0), end(0, 0, 0);
    const bool done = scriptScene(lua).pollCubeCreation(start, end);
    pushFlag(lua, done);
    for (int a = 0; a < 3; ++a) pushNumber(lua, start[a]);
    for (int a = 0; a < 3; ++a) pushNumber(lua, end[a]);
    return 7;
}

// createCube(x1, y1, z1, x2, y2, z2, type)
int script_createCube(lua_State* lua) {
    Int3 first(argInteger(lua, 1), argInteger(lua, 2), argInteger(lua, 3));
    Int3 second(argInteger(lua, 4), argInteger(lua, 5), argInteger(lua, 6));
    int32_t type = argInteger(lua, 7);
    GameScene& scene = scriptScene(lua);
    // A type that does not exist would reach the zones and end the game
    // later, far from the call: it is refused here.
    const int32_t types = scene.indexedWorld ? scene.indexedWorld->getNbCubeType() : 0;
    SCRIPT_CHECK_AS(type >= 0 && type < types, "0 <= type < number of cube types",
                    ("createCube: cube type " + std::to_string(type) + " does not exist (" +
                     (types > 0 ? "the world's types are 0 to " + std::to_string(types - 1)
                                : std::string("the world has no cube types")) +
                     ").")
                        .c_str());
    scene.fillBox(second, first, type);
    return 0;
}
