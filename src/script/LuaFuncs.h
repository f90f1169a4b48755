// The engine functions a game script calls, and their registration as Lua
// globals from one table, in a fixed order. The call goes through the
// table, which checks the argument count; each function then reads its
// arguments (LuaArgs), acts on the engine and pushes numbers as results. A failed check ends the program; in a live
// script it becomes a Lua error naming the function and its signature.
// Relies on Lua, the script context, LuaArgs and the engine parts each
// function reaches (scene, player, models, sprites, sounds, saved games).
#pragma once

#include <string>

struct lua_State;

struct ScriptContext;

// Registers every script function as a global of the interpreter, each
// carrying the context as its upvalue.
void registerScriptFunctions(lua_State* lua, ScriptContext* context);

// The registration table, for the call-through, the reports, tests and
// tools: each function's Lua signature (as the reference documents it), its
// results and how many arguments it takes: minArgs or maxArgs (maxArgs -1:
// minArgs or more). A call with another count fails the check countCheck
// (its condition text in the fatal report, with countMessage as the
// message when there is one); a null countCheck takes any count.
struct ScriptFunctionEntry {
    const char* name;
    int (*function)(lua_State*);
    const char* signature;  // "drawText(text, x, y)"
    const char* results;    // "" or "width, height"
    int minArgs;
    int maxArgs;
    const char* countCheck;              // "argc == 3"
    const char* countMessage = nullptr;  // "pickCube takes no arguments ..."
};
// Whether the function takes argc arguments (always, without a countCheck).
bool scriptCallCountFits(const ScriptFunctionEntry& entry, int argc);
// "drawText(text, x, y): expected 3 arguments, got 2" when argc is not a
// count the function takes, else "drawText(text, x, y)".
std::string describeScriptCall(const ScriptFunctionEntry& entry, int argc);
int scriptFunctionCount();
const ScriptFunctionEntry& scriptFunctionAt(int index);

// Models
int script_load3DModel(lua_State* lua);
int script_load3DModelAnimated(lua_State* lua);
int script_draw3DModel(lua_State* lua);
int script_unload3DModel(lua_State* lua);
int script_setModelAnimationSpeed(lua_State* lua);
int script_stopModelAnimation(lua_State* lua);
int script_startModelAnimation(lua_State* lua);
// Sprites, text, colours and drawing passes
int script_load2DSprite(lua_State* lua);
int script_draw2DSprite(lua_State* lua);
int script_unload2DSprite(lua_State* lua);
int script_drawText(lua_State* lua);
int script_drawTextCenter(lua_State* lua);
int script_move3DPosition(lua_State* lua);
int script_setCurrentPosition(lua_State* lua);
int script_rotatePosition(lua_State* lua);
int script_setColor(lua_State* lua);
int script_setFogColor(lua_State* lua);
int script_drawSpriteFullscreen(lua_State* lua);
int script_drawSpriteFullscreenStretched(lua_State* lua);
int script_clearBackground(lua_State* lua);
int script_draw2DWorld(lua_State* lua);
int script_draw3DWorld(lua_State* lua);
// Console, checks, time, globals, saved games
int script_print(lua_State* lua);
int script_assert(lua_State* lua);
int script_getPeriodDuration(lua_State* lua);
int script_setGlobalVar(lua_State* lua);
int script_getGlobalVar(lua_State* lua);
int script_addToGlobalVar(lua_State* lua);
int script_getTime(lua_State* lua);
int script_quitGame(lua_State* lua);
int script_loadGame(lua_State* lua);
int script_saveGame(lua_State* lua);
// Input and window
int script_getKey(lua_State* lua);
int script_takeKey(lua_State* lua);
int script_getMouseInfos(lua_State* lua);
int script_getWindowSize(lua_State* lua);
// Player, camera and editor mode
int script_isEditorMode(lua_State* lua);
int script_getDistanceToPlayer(lua_State* lua);
int script_setPlayerPosition(lua_State* lua);
int script_getPlayerPosition(lua_State* lua);
int script_setPlayerSpeed(lua_State* lua);
int script_getPlayerSpeed(lua_State* lua);
int script_setCameraAngleAndDistance(lua_State* lua);
int script_getCameraAngleAndDistance(lua_State* lua);
int script_setPlayerMovementWalk(lua_State* lua);
int script_setPlayerMovementCar(lua_State* lua);
int script_setPlayerMovementFly(lua_State* lua);
int script_setPlayerMovementNone(lua_State* lua);
int script_getPlayerMovementType(lua_State* lua);
// The current custom object
int script_getCurrentObjectPosition(lua_State* lua);
int script_setCurrentObjectPosition(lua_State* lua);
int script_setObjectLocalVariable1(lua_State* lua);
int script_setObjectLocalVariable2(lua_State* lua);
int script_getObjectLocalVariable1(lua_State* lua);
int script_getObjectLocalVariable2(lua_State* lua);
// Sounds
int script_loadSound(lua_State* lua);
int script_playSound(lua_State* lua);
int script_isPlayingSound(lua_State* lua);
// World: cube creation and collision
int script_startCubeCreation(lua_State* lua);
int script_manageCubeCreation(lua_State* lua);
int script_createCube(lua_State* lua);
// Building parts
int script_placePart(lua_State* lua);
int script_isCollidingPoint(lua_State* lua);
// World changes: single cubes, objects made and removed, key presses
int script_getCube(lua_State* lua);
int script_removeCubes(lua_State* lua);
int script_pickCube(lua_State* lua);
int script_createObject(lua_State* lua);
int script_removeCurrentObject(lua_State* lua);
int script_keyPressed(lua_State* lua);
