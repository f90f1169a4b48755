#include "script/LuaFuncs.h"

#include <lua.hpp>

// Registration order is part of the script interface: keep it.
static const ScriptFunctionEntry kScriptFunctions[] = {
    {"load3DModel", script_load3DModel},
    {"load3DModelAnimated", script_load3DModelAnimated},
    {"draw3DModel", script_draw3DModel},
    {"unload3DModel", script_unload3DModel},
    {"load2DSprite", script_load2DSprite},
    {"draw2DSprite", script_draw2DSprite},
    {"unload2DSprite", script_unload2DSprite},
    {"drawText", script_drawText},
    {"drawTextCenter", script_drawTextCenter},
    {"print", script_print},
    {"assert", script_assert},
    {"isEditorMode", script_isEditorMode},
    {"getKey", script_getKey},
    {"getMouseInfos", script_getMouseInfos},
    {"getDistanceToPlayer", script_getDistanceToPlayer},
    {"move3DPosition", script_move3DPosition},
    {"getPeriodDuration", script_getPeriodDuration},
    {"setGlobalVar", script_setGlobalVar},
    {"getGlobalVar", script_getGlobalVar},
    {"addToGlobalVar", script_addToGlobalVar},
    {"getTime", script_getTime},
    {"getWindowSize", script_getWindowSize},
    {"quitGame", script_quitGame},
    {"loadGame", script_loadGame},
    {"saveGame", script_saveGame},
    {"setPlayerPosition", script_setPlayerPosition},
    {"getPlayerPosition", script_getPlayerPosition},
    {"setPlayerSpeed", script_setPlayerSpeed},
    {"getPlayerSpeed", script_getPlayerSpeed},
    {"setCameraAngleAndDistance", script_setCameraAngleAndDistance},
    {"getCameraAngleAndDistance", script_getCameraAngleAndDistance},
    {"setCurrentPosition", script_setCurrentPosition},
    {"rotatePosition", script_rotatePosition},
    {"getCurrentObjectPosition", script_getCurrentObjectPosition},
    {"setCurrentObjectPosition", script_setCurrentObjectPosition},
    {"setModelAnimationSpeed", script_setModelAnimationSpeed},
    {"stopModelAnimation", script_stopModelAnimation},
    {"startModelAnimation", script_startModelAnimation},
    {"setPlayerMovementWalk", script_setPlayerMovementWalk},
    {"setPlayerMovementCar", script_setPlayerMovementCar},
    {"setPlayerMovementFly", script_setPlayerMovementFly},
    {"setPlayerMovementNone", script_setPlayerMovementNone},
    {"getPlayerMovementType", script_getPlayerMovementType},
    {"setObjectLocalVariable1", script_setObjectLocalVariable1},
    {"setObjectLocalVariable2", script_setObjectLocalVariable2},
    {"getObjectLocalVariable1", script_getObjectLocalVariable1},
    {"getObjectLocalVariable2", script_getObjectLocalVariable2},
    {"loadSound", script_loadSound},
    {"playSound", script_playSound},
    {"isPlayingSound", script_isPlayingSound},
    {"setColor", script_setColor},
    {"setFogColor", script_setFogColor},
    {"drawSpriteFullscreen", script_drawSpriteFullscreen},
    {"drawSpriteFullscreenStretched", script_drawSpriteFullscreenStretched},
    {"clearBackground", script_clearBackground},
    {"draw2DWorld", script_draw2DWorld},
    {"draw3DWorld", script_draw3DWorld},
    {"startCubeCreation", script_startCubeCreation},
    {"manageCubeCreation", script_manageCubeCreation},
    {"createCube", script_createCube},
    {"isCollidingPoint", script_isCollidingPoint},
};

int scriptFunctionCount() {
    return static_cast<int>(sizeof(kScriptFunctions) / sizeof(kScriptFunctions[0]));
}

const ScriptFunctionEntry& scriptFunctionAt(int index) { return kScriptFunctions[index]; }

void registerScriptFunctions(lua_State* lua, ScriptContext* context) {
    for (const ScriptFunctionEntry& entry : kScriptFunctions) {
        lua_pushlightuserdata(lua, context);
        lua_pushcclosure(lua, entry.function, 1);
        lua_setglobal(lua, entry.name);
    }
}
