// Script functions: the player (position, speeds, movement type), the
// camera around it, and the world's editor mode.
#include "Animated3DModel.h"
#include "Camera.h"
#include "GLManager.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "player/Player.h"
#include "Scene3D.h"
#include "script/ScriptContext.h"
#include "scene/GameScene.h"

// The current scene's player, for every player function below; a script run without a scene, or
// with a scene that has no player, ends the program at the first failing check instead of reaching
// through null.
static Player& scriptPlayer(lua_State* lua) {
    GameScene* currentScene = scriptContext(lua).scene;
    CK_CHECK(currentScene != NULL);
    CK_CHECK(currentScene->player != NULL);
    return *currentScene->player;
}

// isEditorMode() -> 1 or 0
int script_isEditorMode(lua_State* lua) {
    // Needs only a scene, not a player, so it answers even where scriptPlayer would end the
    // program.
    GameScene* currentScene = scriptContext(lua).scene;
    CK_CHECK(currentScene != NULL);
    pushFlag(lua, currentScene->editorMode);
    return 1;
}

// getDistanceToPlayer() -> distance
int script_getDistanceToPlayer(lua_State* lua) {
    // Nothing is measured here: the value is whatever the engine last stored in the context.
    pushNumber(lua, scriptContext(lua).distanceToPlayer);
    return 1;
}

// setPlayerPosition(x, y, z)
int script_setPlayerPosition(lua_State* lua) {
    // This sets the player model's position, the same field getPlayerPosition reads back.
    scriptPlayer(lua).model->position = argPosition(lua, 1, "setPlayerPosition");
    return 0;
}

// getPlayerPosition() -> x, y, z
int script_getPlayerPosition(lua_State* lua) {
    const Vector3f& p = scriptPlayer(lua).model->position;
    pushNumber(lua, p.x());
    pushNumber(lua, p.y());
    pushNumber(lua, p.z());
    return 3;
}

// setPlayerSpeed(forward, vertical, side)
int script_setPlayerSpeed(lua_State* lua) {
    // All three speeds are checked to be finite first, and scripts give them in hundredths of the
    // stored unit: a forward speed of 50 is stored as 0.5, and getPlayerSpeed multiplies by 100 to
    // return 50 again.
    const Vector3f speeds = argFinite3(lua, 1, "setPlayerSpeed", "forward, vertical, side");
    Player& player = scriptPlayer(lua);
    player.forwardSpeed = speeds.x() * 0.01f;
    player.verticalSpeed = speeds.y() * 0.01f;
    player.sideSpeed = speeds.z() * 0.01f;
    return 0;
}

// getPlayerSpeed() -> forward, vertical, side
int script_getPlayerSpeed(lua_State* lua) {
    Player& player = scriptPlayer(lua);
    pushNumber(lua, player.forwardSpeed * 100.0f);
    pushNumber(lua, player.verticalSpeed * 100.0f);
    pushNumber(lua, player.sideSpeed * 100.0f);
    return 3;
}

// setCameraAngleAndDistance(pitch, yaw, distance)
int script_setCameraAngleAndDistance(lua_State* lua) {
    // Pitch and yaw go to the 3D scene's camera while the distance is kept on the player, so
    // getCameraAngleAndDistance reads the camera and the player.
    const Vector3f v =
        argFinite3(lua, 1, "setCameraAngleAndDistance", "pitch, yaw, distance");
    Camera* camera = GLManager::scene3D->camera;
    camera->setAngleX(v.x());
    camera->setAngleY(v.y());
    scriptPlayer(lua).cameraDistance = v.z();
    return 0;
}

// getCameraAngleAndDistance() -> pitch, yaw, distance
int script_getCameraAngleAndDistance(lua_State* lua) {
    Camera* camera = GLManager::scene3D->camera;
    pushNumber(lua, camera->angleX);
    pushNumber(lua, camera->angleY);
    pushNumber(lua, scriptPlayer(lua).cameraDistance);
    return 3;
}

// Each movement switch also zeroes all three speeds, so a player switched from flying to walking
// does not keep its old speeds.
static int setMovement(lua_State* lua, int32_t type) {
    Player& player = scriptPlayer(lua);
    player.mvtType = type;
    player.forwardSpeed = 0.f;
    player.verticalSpeed = 0.f;
    player.sideSpeed = 0.f;
    return 0;
}

// setPlayerMovementWalk()
int script_setPlayerMovementWalk(lua_State* lua) { return setMovement(lua, MVT_TYPE_WALK); }
// setPlayerMovementCar()
int script_setPlayerMovementCar(lua_State* lua) { return setMovement(lua, MVT_TYPE_CAR); }
// setPlayerMovementFly()
int script_setPlayerMovementFly(lua_State* lua) { return setMovement(lua, MVT_TYPE_FLY); }
// setPlayerMovementNone()
int script_setPlayerMovementNone(lua_State* lua) { return setMovement(lua, MVT_TYPE_NONE); }

// getPlayerMovementType() -> 0 walk, 1 car, 2 fly or 3 none
int script_getPlayerMovementType(lua_State* lua) {
    // This returns the raw type number that setMovement stored.
    pushNumber(lua, scriptPlayer(lua).mvtType);
    return 1;
}
