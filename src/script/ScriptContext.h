// What the script functions share between calls, one per interpreter: the
// requests to the frame loop (load, save, quit), the world the script plays
// in, the font and sound cache it was loaded with, its global variables,
// the custom object being run and the load state of each custom object
// type. The interpreter's handle owns it; every script function reaches it
// from its Lua state through scriptContext. Relies on the script globals.
#pragma once

#include "script/ScriptGlobals.h"
#include "world/CustomObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Font;
class SoundCache;
class GameScene;
struct lua_State;

struct ScriptContext {
    // Requests to the frame loop, taken once per frame.
    std::string pendingLoadGameFile;
    std::string pendingSaveGameFile;
    bool quitRequested = false;

    // The world the script plays in (set by the engine; null in tests
    // without a world).
    GameScene* scene = nullptr;
    SoundCache* sound = nullptr;
    Font* font = nullptr;

    GlobalVariables globals;

    // A live script: a refused engine call is a Lua error of the script
    // rather than the end of the program.
    bool recoverChecks = false;

    // The engine's menus as the script sees them, set before each frame's
    // lua_loop. While one is shown the keys are the menu's (getKey reads
    // 0) and the script's own 2D drawing is left out, so the menu reads
    // clearly over the dimmed game. menuOpenedByEscape: the main menu was
    // opened in this frame by Escape, which a panel of the script may
    // still take (takeKey); it then closes again (escapeTakenBack).
    bool menuShown = false;
    bool menuOpenedByEscape = false;
    bool escapeTakenBack = false;

    // Set by the full-screen sprite drawing, taken by the world's 2D pass.
    bool fullscreenSpriteMark = false;
    // draw3DWorld or draw2DWorld running (their callbacks may not start
    // another).
    int worldDrawingDepth = 0;

    // The object whose callback runs, and its distance to the player.
    CustomObject* currentObject = nullptr;
    float distanceToPlayer = 0.f;
    // The object managed last and its distance: the current object again
    // once an object's drawing is over.
    CustomObject* managedObject = nullptr;
    float managedDistance = 0.f;
    // Objects the script made inside an object's callback: they join the
    // world when the update pass or the drawing is over.
    std::vector<CustomObject> objectsToCreate;
    // Presses of each key code that keyPressed has already answered in this
    // frame (the engine empties it at every frame).
    std::vector<int32_t> keyPressesTaken;
    // Load state of each type number: 0 not loaded, 1 loaded and idle in
    // this pass, 2 loaded and managed in this pass. Grows on demand.
    std::vector<int32_t> customObjectIsUsed;
};

// The context of the interpreter a script function runs in (the first
// upvalue every registered script function carries).
ScriptContext& scriptContext(lua_State* lua);

// The context's world and current custom object, for the script functions
// that cannot do without them: the program ends when there is none
// ("currentScene != NULL", "currentObject != NULL").
GameScene& scriptScene(lua_State* lua);
CustomObject& scriptCurrentObject(lua_State* lua);
