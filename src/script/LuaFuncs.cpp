/*
 * Publishes the engine's script functions to Lua from one table. Its rows give each function's
 * name, C function, signature, result text, allowed argument counts and the condition reported for
 * a wrong count. registerScriptFunctions binds each row as a global closure carrying the script
 * context and the row's index, and every call enters through callThroughTable. That trampoline
 * records the call in ScriptCallScope and checks the argument count. When the context asks for
 * recovery, it turns a failed check into a Lua error at the caller's line. scriptFunctionCount,
 * scriptFunctionAt and describeScriptCall expose the same table for reports.
 */
#include "script/LuaFuncs.h"

#include "FailCheck.h"
#include "script/ScriptCallScope.h"
#include "script/ScriptContext.h"

#include <lua.hpp>

// Registration order is part of the script interface: keep it.
static const ScriptFunctionEntry kScriptFunctions[] = {
    {"load3DModel", script_load3DModel, "load3DModel(file)", "model", 1, 1, "argc == 1"},
    {"load3DModelAnimated", script_load3DModelAnimated, "load3DModelAnimated(delay, file1, file2, ...)", "model", 2, -1, "argc >= 2"},
    {"draw3DModel", script_draw3DModel, "draw3DModel(model)", "", 1, 1, "argc == 1"},
    {"unload3DModel", script_unload3DModel, "unload3DModel(model)", "", 1, 1, "argc == 1"},
    {"load2DSprite", script_load2DSprite, "load2DSprite(file)", "sprite", 1, 1, "argc == 1"},
    {"draw2DSprite", script_draw2DSprite, "draw2DSprite(sprite, x, y)", "", 3, 3, "argc == 3"},
    {"unload2DSprite", script_unload2DSprite, "unload2DSprite(sprite)", "", 1, 1, "argc == 1"},
    {"drawText", script_drawText, "drawText(text, x, y)", "", 3, 3, "argc == 3"},
    {"drawTextCenter", script_drawTextCenter, "drawTextCenter(text)", "", 1, 1, "argc == 1"},
    {"print", script_print, "print(value)", "", 1, 1, "argc == 1"},
    {"assert", script_assert, "assert(value)", "", 1, 1, "argc == 1"},
    {"isEditorMode", script_isEditorMode, "isEditorMode()", "1 or 0", 0, 0, "argc == 0"},
    {"getKey", script_getKey, "getKey(key)", "1 or 0", 1, 1, "argc == 1"},
    {"getMouseInfos", script_getMouseInfos, "getMouseInfos()", "left, middle, right, x, y", 0, 0, "argc == 0"},
    {"getDistanceToPlayer", script_getDistanceToPlayer, "getDistanceToPlayer()", "distance", 0, 0, "argc == 0"},
    {"move3DPosition", script_move3DPosition, "move3DPosition(x, y, z)", "", 3, 3, "argc == 3"},
    {"getPeriodDuration", script_getPeriodDuration, "getPeriodDuration()", "microseconds", 0, 0, nullptr},
    {"setGlobalVar", script_setGlobalVar, "setGlobalVar(name, value)", "", 2, 2, "argc == 2"},
    {"getGlobalVar", script_getGlobalVar, "getGlobalVar(name)", "value", 1, 1, "argc == 1"},
    {"addToGlobalVar", script_addToGlobalVar, "addToGlobalVar(name, value)", "new value", 2, 2, "argc == 2"},
    {"getTime", script_getTime, "getTime()", "milliseconds", 0, 0, "argc == 0"},
    {"getWindowSize", script_getWindowSize, "getWindowSize()", "width, height", 0, 0, "argc == 0"},
    {"quitGame", script_quitGame, "quitGame()", "", 0, 0, "argc == 0"},
    {"loadGame", script_loadGame, "loadGame(file)", "", 1, 1, "argc == 1"},
    {"saveGame", script_saveGame, "saveGame(file)", "", 1, 1, "argc == 1"},
    {"setPlayerPosition", script_setPlayerPosition, "setPlayerPosition(x, y, z)", "", 3, 3, "argc == 3"},
    {"getPlayerPosition", script_getPlayerPosition, "getPlayerPosition()", "x, y, z", 0, 0, "lua_gettop(lua) == 0"},
    {"setPlayerSpeed", script_setPlayerSpeed, "setPlayerSpeed(forward, vertical, side)", "", 3, 3, "argc == 3"},
    {"getPlayerSpeed", script_getPlayerSpeed, "getPlayerSpeed()", "forward, vertical, side", 0, 0, "lua_gettop(lua) == 0"},
    {"setCameraAngleAndDistance", script_setCameraAngleAndDistance, "setCameraAngleAndDistance(pitch, yaw, distance)", "", 3, 3, "argc == 3"},
    {"getCameraAngleAndDistance", script_getCameraAngleAndDistance, "getCameraAngleAndDistance()", "pitch, yaw, distance", 0, 0, "lua_gettop(lua) == 0"},
    {"setCurrentPosition", script_setCurrentPosition, "setCurrentPosition(x, y, z)", "", 3, 3, "argc == 3"},
    {"rotatePosition", script_rotatePosition, "rotatePosition(ax, ay, az)", "", 3, 3, "argc == 3"},
    {"getCurrentObjectPosition", script_getCurrentObjectPosition, "getCurrentObjectPosition()", "x, y, z", 0, 0, "lua_gettop(lua) == 0"},
    {"setCurrentObjectPosition", script_setCurrentObjectPosition, "setCurrentObjectPosition(x, y, z)", "", 3, 3, "argc == 3"},
    {"setModelAnimationSpeed", script_setModelAnimationSpeed, "setModelAnimationSpeed(model, speed)", "", 2, 2, "argc == 2"},
    {"stopModelAnimation", script_stopModelAnimation, "stopModelAnimation(model)", "", 1, 1, "argc == 1"},
    {"startModelAnimation", script_startModelAnimation, "startModelAnimation(model)", "", 1, 1, "argc == 1"},
    {"setPlayerMovementWalk", script_setPlayerMovementWalk, "setPlayerMovementWalk()", "", 0, 0, "argc == 0"},
    {"setPlayerMovementCar", script_setPlayerMovementCar, "setPlayerMovementCar()", "", 0, 0, "argc == 0"},
    {"setPlayerMovementFly", script_setPlayerMovementFly, "setPlayerMovementFly()", "", 0, 0, "argc == 0"},
    {"setPlayerMovementNone", script_setPlayerMovementNone, "setPlayerMovementNone()", "", 0, 0, "argc == 0"},
    {"getPlayerMovementType", script_getPlayerMovementType, "getPlayerMovementType()", "0 walk, 1 car, 2 fly or 3 none", 0, 0, "lua_gettop(lua) == 0"},
    {"setObjectLocalVariable1", script_setObjectLocalVariable1, "setObjectLocalVariable1(v)", "", 1, 1, "argc == 1"},
    {"setObjectLocalVariable2", script_setObjectLocalVariable2, "setObjectLocalVariable2(v)", "", 1, 1, "argc == 1"},
    {"getObjectLocalVariable1", script_getObjectLocalVariable1, "getObjectLocalVariable1()", "v", 0, 0, "lua_gettop(lua) == 0"},
    {"getObjectLocalVariable2", script_getObjectLocalVariable2, "getObjectLocalVariable2()", "v", 0, 0, "lua_gettop(lua) == 0"},
    {"loadSound", script_loadSound, "loadSound(file)", "sound", 1, 1, "argc == 1"},
    {"playSound", script_playSound, "playSound(sound)", "", 1, 1, "argc == 1"},
    {"isPlayingSound", script_isPlayingSound, "isPlayingSound(sound)", "1 or 0", 1, 1, "argc == 1"},
    {"setColor", script_setColor, "setColor(r, g, b, a)", "", 4, 4, "argc == 4"},
    {"setFogColor", script_setFogColor, "setFogColor(r, g, b)", "", 3, 3, "argc == 3"},
    {"drawSpriteFullscreen", script_drawSpriteFullscreen, "drawSpriteFullscreen(sprite)", "", 1, 1, "argc == 1"},
    {"drawSpriteFullscreenStretched", script_drawSpriteFullscreenStretched, "drawSpriteFullscreenStretched(sprite)", "", 1, 1, "argc == 1"},
    {"clearBackground", script_clearBackground, "clearBackground()", "", 0, 0, "argc == 0"},
    {"draw2DWorld", script_draw2DWorld, "draw2DWorld()", "microseconds", 0, 0, "argc == 0"},
    {"draw3DWorld", script_draw3DWorld, "draw3DWorld()", "microseconds", 0, 0, "argc == 0"},
    {"startCubeCreation", script_startCubeCreation, "startCubeCreation(x, y, z)", "", 3, 3, "argc == 3"},
    {"manageCubeCreation", script_manageCubeCreation, "manageCubeCreation()", "done, sx, sy, sz, ex, ey, ez", 0, 0, "argc == 0"},
    {"createCube", script_createCube, "createCube(x1, y1, z1, x2, y2, z2, type)", "", 7, 7, "argc == 7"},
    {"isCollidingPoint", script_isCollidingPoint, "isCollidingPoint(x, y, z)", "1 or 0", 3, 3, "argc == 3"},
    // Changing the world while the game runs (after the original 61).
    {"getCube", script_getCube, "getCube(x, y, z)", "type or -1", 3, 3, "argc == 3"},
    {"removeCubes", script_removeCubes, "removeCubes(x1, y1, z1, x2, y2, z2)", "", 6, 6, "argc == 6"},
    {"pickCube", script_pickCube, "pickCube([sx, sy])", "x, y, z, nx, ny, nz or nothing", 0, 2, "argc == 0 || argc == 2",
     "pickCube takes no arguments (the window's centre) or two (sx, sy)."},
    {"createObject", script_createObject, "createObject(type, x, y, z)", "", 4, 4, "argc == 4"},
    {"removeCurrentObject", script_removeCurrentObject, "removeCurrentObject()", "", 0, 0, "lua_gettop(lua) == 0"},
    {"keyPressed", script_keyPressed, "keyPressed(key)", "1 or 0", 1, 1, "argc == 1"},
    {"takeKey", script_takeKey, "takeKey(key)", "1 or 0", 1, 1, "argc == 1"},
    {"placePart", script_placePart, "placePart(name, x, y, z, quarterTurns)", "1 or 0", 5, 5, "argc == 5"},
};

int scriptFunctionCount() {
    // Derived from the array's size, so a row added to the table is counted and registered with no
    // other change.
    return static_cast<int>(sizeof(kScriptFunctions) / sizeof(kScriptFunctions[0]));
}

// No bounds check: index must lie from 0 to scriptFunctionCount() - 1.
const ScriptFunctionEntry& scriptFunctionAt(int index) { return kScriptFunctions[index]; }

bool scriptCallCountFits(const ScriptFunctionEntry& entry, int argc) {
    // A null countCheck, as for getPeriodDuration, takes any count.
    if (entry.countCheck == nullptr) return true;
    // maxArgs below zero means no upper bound: load3DModelAnimated needs 2 or more.
    if (entry.maxArgs < 0) return argc >= entry.minArgs;
    // Only the two ends are accepted, not the counts between: pickCube, with 0 and 2, refuses 1.
    // For fixed rows min equals max, so this is an exact match.
    return argc == entry.minArgs || argc == entry.maxArgs;
}

std::string describeScriptCall(const ScriptFunctionEntry& entry, int argc) {
    const std::string signature = entry.signature;
    // A count from min to max gives the signature alone; this covers pickCube called with 1, whose
    // row's own message then explains the refusal.
    if (argc >= entry.minArgs && (entry.maxArgs < 0 || argc <= entry.maxArgs)) return signature;
    const int expected = entry.minArgs;
    std::string text = signature + ": expected ";
    if (entry.maxArgs < 0) text += "at least ";
    // The singular appears only for a fixed count of one, and the expected number is always
    // minArgs. draw3DModel with 2 gives "draw3DModel(model): expected 1 argument, got 2", and
    // load3DModelAnimated with 1 gives "...: expected at least 2 arguments, got 1".
    text += std::to_string(expected) + (expected == 1 && entry.maxArgs >= 0 ? " argument" : " arguments");
    return text + ", got " + std::to_string(argc);
}

namespace {

// The text of a live script's refused call, as its Lua error.
thread_local std::string refusal;

// The count check of the table row, before the function reads anything.
int callChecked(lua_State* lua, const ScriptFunctionEntry& entry, int argc) {
    // The row's countCheck is the reported condition and its countMessage the message; the
    // function runs only after the count passes.
    if (!scriptCallCountFits(entry, argc))
        failCheck(__DATE__, checkSourceName(__FILE__).c_str(), entry.countCheck, __LINE__,
                  __TIME__, entry.countMessage);
    return entry.function(lua);
}

// Every script function is called through here: the call is recorded for
// the reports, its argument count is checked, and in a live script a failed check becomes a Lua error
// ("world.lua:12: drawText(text, x, y): expected 3 arguments, got 2
// [argc == 3]") that the callback's protected call takes.
int callThroughTable(lua_State* lua) {
    // Upvalue 2 holds the row index given at registration, so it must keep naming the same row of
    // this table.
    const int index = static_cast<int>(lua_tointeger(lua, lua_upvalueindex(2)));
    const ScriptFunctionEntry& entry = kScriptFunctions[index];
    const int argc = lua_gettop(lua);
    // Entered before any check, so a report raised by the count check or inside the function can
    // name this call; every path below leaves it before returning or raising the Lua error.
    ScriptCallScope::enterFunction(&entry, argc);
    // Without recovery nothing is caught, and the function's result count (the number of values it
    // pushed) is returned directly.
    if (!scriptContext(lua).recoverChecks) {
        const int results = callChecked(lua, entry, argc);
        ScriptCallScope::leaveFunction();
        return results;
    }
    int results = 0;
    bool refused = false;
    try {
        // While this object lives, a failed check inside the call arrives below as a CheckFailure,
        // which unwinds through C++ destructors normally.
        FailCheckRecovery recovery;
        results = callChecked(lua, entry, argc);
    } catch (const CheckFailure& failure) {
        refused = true;
        // Built in the thread-local refusal rather than a local string, so no string is left to
        // destroy when lua_error jumps out. For example: "drawText(text, x, y): expected 3
        // arguments, got 2 [argc == 3]", with the check's message before the bracket when it has
        // one.
        refusal = describeScriptCall(entry, argc);
        if (!failure.message.empty()) refusal += ": " + failure.message;
        if (!failure.condition.empty()) refusal += " [" + failure.condition + "]";
    }
    // Left before lua_error, which does not return, so the call scope stays balanced.
    ScriptCallScope::leaveFunction();
    if (!refused) return results;
    // Only plain values from here: the error jumps out of this frame.
    luaL_where(lua, 1);
    lua_pushlstring(lua, refusal.data(), refusal.size());
    lua_concat(lua, 2);
    // lua_error raises the error and does not return; the return only satisfies the signature.
    return lua_error(lua);
}

}  // namespace

void registerScriptFunctions(lua_State* lua, ScriptContext* context) {
    for (int i = 0; i < scriptFunctionCount(); ++i) {
        // The context goes in as light userdata, so each closure keeps only its address; the
        // context must outlive every call of these functions.
        lua_pushlightuserdata(lua, context);
        lua_pushinteger(lua, i);
        lua_pushcclosure(lua, callThroughTable, 2);
        // Assigning the global replaces any value of that name, so Lua's own print and assert give
        // way to the engine's rows.
        lua_setglobal(lua, kScriptFunctions[i].name);
    }
}
