// The engine object: owns the world scene, the font, the sound cache, the
// game script and the menu sprites; creates them in a fixed order at
// start-up, runs one frame per main-loop iteration (input, world update,
// saved games, the script's frame, menu overlays) and tears down in reverse.
// Its jobs by file: GameEngine.cpp the start-up and the frame loop,
// GameEngineMenus.cpp the menus and options, GameEngineScript.cpp the
// script's load and reload (the command line and folders: GameLaunch).
// Relies on the device manager, the sprite manager, the world scene and the
// script host.
#pragma once

#include "engine/FrameLog.h"
#include "engine/GameMenus.h"
#include "engine/ScriptNotes.h"
#include "script/ScriptHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameScene;
class Font;
class SoundCache;
class Sprite;

class GameEngine {
public:
    // repeatable: a recorded or replayed run, whose frames must give the
    // same results every time: region meshes are built on the frame thread
    // (worker threads finish in an order of their own, and each mesh job
    // draws the texture shifts from the game's one random sequence).
    GameEngine(const std::string& programPath, bool fullscreen, bool repeatable = false);
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    void frame();
    void shutdown();
    // Loads the game script at start-up (its errors end the program).
    void reloadScript();
    // Reloads it while the game runs (F5, or the file saved): the old
    // script ends, the new one starts with the same world, player, camera
    // and global variables; its errors show in the overlay.
    void reloadScriptLive();
    void unloadScript();
    // Writes the frame just drawn to screenshots/ in the game folder.
    void takeScreenshot();

    GameScene* scene = nullptr;
    bool running = true;
    bool mainMenuShown = false;
    bool optionsMenuShown = false;
    Font* font = nullptr;
    SoundCache* sound = nullptr;
    ScriptHandle* script = nullptr;
    Sprite* mainMenuSprite = nullptr;
    Sprite* optionsMenuSprite = nullptr;
    Sprite* menuMouseSprite = nullptr;

private:
    void handleKey(int key);
    void handleMouseEvent(int x, int y, int button, int state);
    void applyOptionsClick(const MenuClick& click);
    // The options menu's settings as they stand now.
    OptionsState currentOptions() const;
    // Writes the options changed since the last call back to config.xml
    // (only their entries; the rest of the file stays byte for byte).
    void keepChangedOptions();
    void loadPendingGame();
    void savePendingGame();
    void drawOverlays();
    // Draws the world as a script's frame would while the script has failed.
    void drawWorldWithoutScript();
    // Reloads the script when its file changed (looked at once a second).
    void pollScriptFile();
    int questionStep() const;

    ScriptOptions scriptOptions;
    int64_t scriptFileTime = -1;
    int64_t nextScriptPollMillis = 0;
    bool screenshotAsked = false;
    // The main menu was opened by Escape in this frame's keys.
    bool escapeOpenedMenu = false;
    ScriptNotes notes;

    std::unique_ptr<FrameLog> frameLog;
    // The options as config.xml holds them (as read at start-up, then as
    // last written).
    OptionsState keptOptions;
    int64_t frameCount = 0;
};
