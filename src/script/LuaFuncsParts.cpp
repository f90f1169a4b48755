// Script functions: building parts (blocks of cubes kept in parts/ by the
// editor) put into the world while the game runs.
#include "world/PartFile.h"
#include "scene/GameScene.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"

#include <iostream>
#include <string>

// placePart(name, x, y, z, quarterTurns) -> 1 or 0
int script_placePart(lua_State* lua) {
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
    std::string why;
    const bool placed = scene->placePart(name, at, turns, why);
    if (!placed) std::cout << "placePart(\"" << name << "\"): not placed: " << why << std::endl;
    pushNumber(lua, placed ? 1 : 0);
    return 1;
}
