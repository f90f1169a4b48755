// Script functions: reading, taking away and pointing at single cubes of
// the world (the cube at a place, emptying a box, the cube under the
// crosshair or the mouse).
#include "GLManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "scene/GameScene.h"
#include "world/CubePicker.h"
#include "world/CubeZone.h"
#include "world/WorldCubes.h"
#include "world/WorldIndexator.h"

#include <cmath>

namespace {

// The world's region grid (there is one once the world is loaded).
WorldIndexator& scriptGrid() {
    CK_CHECK_MSG(worldIndexator != NULL, "No world is loaded.");
    return *worldIndexator;
}

// Three integer arguments from `first` on as cube coordinates.
Int3 argCube(lua_State* lua, int first) {
    return Int3(argInteger(lua, first), argInteger(lua, first + 1), argInteger(lua, first + 2));
}

}  // namespace

// getCube(x, y, z) -> type or -1
int script_getCube(lua_State* lua) {
    const Int3 c = argCube(lua, 1);
    WorldIndexator& grid = scriptGrid();
    pushNumber(lua, WorldCubes(grid, getSizeOneCube()).cubeAt(c));
    return 1;
}

// removeCubes(x1, y1, z1, x2, y2, z2)
int script_removeCubes(lua_State* lua) {
    const Int3 first = argCube(lua, 1);
    const Int3 second = argCube(lua, 4);
    WorldIndexator& grid = scriptGrid();
    // As createCube: nothing in editor mode (the editor's edits are its own).
    const GameScene* scene = scriptContext(lua).scene;
    if (scene != nullptr && scene->editorMode) return 0;
    WorldCubes(grid, getSizeOneCube()).removeBox(first, second);
    return 0;
}

// pickCube([sx, sy]) -> x, y, z, nx, ny, nz, or nothing
int script_pickCube(lua_State* lua) {
    const int argc = lua_gettop(lua);  // 0 or 2 (the table's count check)
    float sx = 0, sy = 0;
    if (argc == 2) {
        sx = argFloat(lua, 1);
        sy = argFloat(lua, 2);
        SCRIPT_CHECK_AS(std::isfinite(sx) && std::isfinite(sy), "finite sx, sy",
                        "pickCube(sx, sy): the window point must be finite numbers.");
    }
    WorldIndexator& grid = scriptGrid();
    const Scene3D* view = GLManager::scene3D;
    const Scene2D* space = GLManager::scene2D;
    GameScene* scene = scriptContext(lua).scene;
    if (view == nullptr || space == nullptr || scene == nullptr) return 0;
    const float width = float(space->spaceSize.x()), height = float(space->spaceSize.y());
    if (argc == 0) {
        sx = width * 0.5f;
        sy = height * 0.5f;
    }
    // The ray of the last placed camera (draw3DWorld places it).
    const Vector3f origin = CubePicker::eyeOf(view->viewMatrix);
    const Vector3f direction = CubePicker::directionThrough(
        view->viewMatrix, view->fieldOfView, view->aspectRatio, sx, sy, width, height);
    CubePick hit;
    if (!CubePicker(grid, getSizeOneCube()).pick(origin, direction, scene->viewDistance(), hit))
        return 0;
    for (int a = 0; a < 3; ++a) pushNumber(lua, hit.cube[a]);
    for (int a = 0; a < 3; ++a) pushNumber(lua, hit.normal[a]);
    return 6;
}
