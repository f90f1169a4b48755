// GameEngine: the game script's load at start-up, its live reload (F5 or
// the file changed on disk) with the world, player and camera kept, its
// unload, and the world drawn while a live script has failed.
#include "engine/GameEngine.h"

#include "script/CustomObjectScript.h"
#include "Camera.h"
#include "DeviceManager.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "player/Player.h"
#include "scene/GameScene.h"
#include "platform/Platform.h"

#include <iostream>

void GameEngine::reloadScript() {
    std::cout << "==== Reload script file" << std::endl;
    unloadScript();
    script = loadScript(sound, font, scriptOptions);
    script->context.scene = scene;
    callScriptFunction(script, "lua_onInitGame");
    std::cout << "==== Script file reloaded" << std::endl;
}

void GameEngine::reloadScriptLive() {
    // What stays: the global variables, the player and the camera (a new
    // lua_onInitGame may place them for a fresh start).
    const GlobalVariables globals = script->context.globals;
    Player& player = *scene->player;
    const Vector3f position = player.getPosition();
    const int32_t movement = player.mvtType;
    const float cameraDistance = player.cameraDistance;
    Camera* camera = GLManager::scene3D->camera;
    const float pitch = camera->angleX, yaw = camera->angleY;

    unloadScript();
    ScriptOptions live = scriptOptions;
    live.live = true;
    script = loadScript(sound, font, live);
    script->context.scene = scene;
    script->context.globals = globals;
    callScriptFunction(script, "lua_onInitGame");

    player.setPosition(position);
    player.mvtType = movement;
    player.cameraDistance = cameraDistance;
    camera->setAngleX(pitch);
    camera->setAngleY(yaw);
    if (!script->failed()) {
        std::cout << "Script reloaded" << std::endl;
        notes.show("Script reloaded");
    }
}

void GameEngine::pollScriptFile() {
    const int64_t now = elapsedMilliseconds();
    if (now < nextScriptPollMillis) return;
    nextScriptPollMillis = now + 1000;
    // The file's time is a value from outside the game: a replay gives
    // back the recorded one, so it reloads on the same frames.
    const int64_t time = measuredValue(platform::modificationTimeNanos("world.lua"));
    const int64_t before = scriptFileTime;
    scriptFileTime = time;
    if (before >= 0 && time >= 0 && time != before) {
        std::cout << "==== world.lua changed: reload" << std::endl;
        reloadScriptLive();
    }
}

void GameEngine::unloadScript() {
    if (!script) return;
    callScriptFunction(script, "lua_onUninitGame");
    // Every loaded custom object type gets its unload call: a pass that
    // manages no object.
    beginCustomObjectPass(script);
    endCustomObjectPass(script);
    delete script;
    script = nullptr;
}

void GameEngine::drawWorldWithoutScript() {
    deviceManager->clearWithColour(GLManager::fogColour);
    scene->placeCamera();
    scene->draw();
    GLManager::scene2D->beginOverlayPass();
    scene->draw2D(0);
}
