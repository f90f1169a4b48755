// The engine object: owns the world scene, the font, the sound cache, the
// game script and the menu sprites; creates them in a fixed order at
// start-up, runs one frame per main-loop iteration (input, world update,
// saved games, the script's frame, menu overlays) and tears down in reverse.
// Relies on the device manager, the sprite manager, the world scene and the
// script host.
#pragma once

#include "engine/FrameLog.h"
#include "engine/GameMenus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameScene;
class Font;
class SoundCache;
class ScriptHandle;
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
    void reloadScript();
    void unloadScript();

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
    void loadPendingGame();
    void savePendingGame();
    void drawOverlays();
    int questionStep() const;

    std::unique_ptr<FrameLog> frameLog;
    int64_t frameCount = 0;
};

// Constructs the engine, runs frames while it runs (a replay: until its
// last frame), shuts it down; 0, or 1 for a command line that does not go
// together. --record and --replay install the frame source around the run.
int runGame(const std::vector<std::string>& args);
