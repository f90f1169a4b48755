// Script functions: building parts (blocks of cubes kept in parts/ by the
// editor) put into the world while the game runs.
#include "editor/PartFile.h"
#include "editor/WorldBlocks.h"
#include "scene/GameScene.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "world/IndexedWorld.h"

#include <iostream>
#include <string>

// placePart(name, x, y, z, quarterTurns) -> 1 or 0
int script_placePart(lua_State* lua) {
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 5);
    const std::string name = argText(lua, 1);
    const std::string problem = partfile::nameProblem(name);
    SCRIPT_CHECK_AS(problem.empty(), "a part name",
                    ("placePart: \"" + name + "\": " + problem + ".").c_str());
    const Int3 at(argInteger(lua, 2), argInteger(lua, 3), argInteger(lua, 4));
    const int turns = argInteger(lua, 5);
    GameScene* scene = scriptContext(lua).scene;
    // As createCube: nothing in editor mode (the editor's edits are its own).
    if (scene == nullptr || scene->editorMode || scene->indexedWorld == nullptr) {
        pushNumber(lua, 0);
        return 1;
    }
    IndexedWorld& world = *scene->indexedWorld;
    Part part;
    CubeBlock block;
    int added = 0;
    std::string why;
    // The world's cube types stay as they are: a saved game's changes must
    // fit the world file's types.
    bool placed = partfile::load(name, part, why) &&
                  partfile::toWorldBlock(part, world, block, added, why, false);
    if (placed) placed = WorldBlocks(world).write(block.turned(turns), at, why);
    if (!placed) std::cout << "placePart(\"" << name << "\"): not placed: " << why << std::endl;
    pushNumber(lua, placed ? 1 : 0);
    return 1;
}
