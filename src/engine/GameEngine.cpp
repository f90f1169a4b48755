// GameEngine: start-up and shutdown in their fixed order, and the frame
// loop (input, world update, saved games, the script's frame, overlays,
// screenshots, the frame log).
#include "engine/GameEngine.h"

#include "engine/SavedGame.h"
#include "script/CustomObjectScript.h"
#include "DeviceManager.h"
#include "FailCheck.h"
#include "Font.h"
#include "FrameClock.h"
#include "GLTime.h"
#include "KeyboardManager.h"
#include "player/Player.h"
#include "Scene2D.h"
#include "script/ScriptHost.h"
#include "Screenshot.h"
#include "SoundCache.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "scene/GameScene.h"
#include "world/WorldIndexator.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <cstdlib>
#include <iostream>

// Start-up runs in a fixed order. The device manager is created and config.xml loaded through it
// before anything reads the settings, and settings outside their limits go to failCheck.
// keptOptions is taken once the scene exists, so only options changed afterwards are written back.
GameEngine::GameEngine(const std::string& programPath, bool fullscreen, bool repeatable) {
    running = true;
    mainMenuShown = false;
    optionsMenuShown = false;
    script = nullptr;
    std::cout << "================ Initializing ..." << std::endl;
    DeviceManager::create(programPath, "Blockscape", 800, 600, fullscreen);
    deviceManager->config.load("config.xml");
    const std::string limits = GameSettings::limitsProblem(deviceManager->config);
    if (!limits.empty())
        failCheck(__DATE__, checkSourceName(__FILE__).c_str(), "settings within their limits",
                  __LINE__, __TIME__, limits.c_str());
    sound = new SoundCache(programPath);
    font = new Font();
    GLManager::scene2D->followWindowSize = true;
    GLManager::hidePointer();
    mainMenuSprite = GLManager::spriteManager->createSprite("menus/main_menu.png", 1);
    optionsMenuSprite = GLManager::spriteManager->createSprite("menus/options_menu.png", 1);
    menuMouseSprite = GLManager::spriteManager->createSprite("menus/menu_mouse.png", 1);
    mainMenuSprite->position = Int2(0, 0);
    optionsMenuSprite->position = Int2(0, 0);
    // The configuration is read here once; the scene hands its parts down.
    GameSettings settings = GameSettings::read(deviceManager->config);
    // Zero mesh threads puts all meshing on the frame thread for recorded and replayed runs.
    if (repeatable) settings.meshThreads = 0;
    scriptOptions.libraries = scriptLibraryNames(settings.scriptLibraries);
    // Megabytes to bytes: 64 << 20 gives 67108864.
    scriptOptions.memoryLimitBytes = size_t(settings.scriptMemoryMb) << 20;
    scene = new GameScene(*font, *sound, settings);
    worldIndexator->settleBlocks = settings.regionBlocks;
    frameLog.reset(new FrameLog(settings.frameLogFile));
    keptOptions = currentOptions();
    reloadScript();
    std::cout << "================ Initialized, first draw ..." << std::endl;
}

void GameEngine::takeScreenshot() {
    int64_t seconds = 0, micros = 0;
    platform::timeOfDay(seconds, micros);
    // The wall clock names the file: a replay gives back the recorded time.
    const platform::CalendarTime t = platform::localCalendarTime(measuredValue(seconds));
    const std::string folder = "screenshots";
    const std::string base = screenshotFileName(t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::string path = folder + "/" + base;
    // Two in one second: the later one gets a number rather than replacing.
    for (int n = 2; platform::isRegularFile(path) && n < 100; ++n)
        path = folder + "/" + base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".png";
    std::string problem;
    // The screenshots folder is made, if needed, before each save; failing that, the picture is
    // not attempted.
    if (!platform::makeDirectories(folder)) {
        problem = "the folder could not be made";
    } else if (saveWindowPicture(path, problem)) {
        std::cout << "Screenshot saved: " << path << std::endl;
        notes.show("Screenshot saved: " + path);
        return;
    }
    std::cout << "Screenshot not saved (" << path << "): " << problem << std::endl;
    notes.show("Screenshot not saved: " + problem);
}

// Shutdown runs in reverse of start-up: the script first, the sprites, scene, sound and font next,
// and the device manager last. Each pointer is nulled after its delete.
void GameEngine::shutdown() {
    unloadScript();
    GLManager::spriteManager->deleteSprite(mainMenuSprite);
    GLManager::spriteManager->deleteSprite(optionsMenuSprite);
    GLManager::spriteManager->deleteSprite(menuMouseSprite);
    mainMenuSprite = optionsMenuSprite = menuMouseSprite = nullptr;
    delete scene;
    scene = nullptr;
    delete sound;
    sound = nullptr;
    delete font;  // releases its image ("Freeing image '...'")
    font = nullptr;
    DeviceManager::destroy();
}

void GameEngine::frame() {
    frameStep();
    // Key presses the script took last frame are forgotten before its new frame begins.
    script->context.keyPressesTaken.clear();
    beginScriptFrame(script);
    // Timing starts after frameStep and the script frame's start, so the logged work and processor
    // times leave those out.
    const int64_t workStart = platform::monotonicMicros();
    const int64_t cpuStart = platform::threadCpuMicros();
    GLTime::reset();

    // Keys. A key may change the menu state for the keys after it.
    for (int32_t k : GLManager::keyboard->typedKeys) handleKey(k);

    // Mouse events are handled after all of the frame's keys, so a key's menu change already
    // applies to them.
    for (const MouseEvent& e : mouseState.events) handleMouseEvent(e.x, e.y, e.button, e.state);

    // The world update, with the custom object pass of the script around
    // its regions.
    script->context.scene = scene;
    // The custom object pass brackets only the region update; the player moves after it ends.
    beginCustomObjectPass(script);
    scene->updateRegions();
    endCustomObjectPass(script);
    scene->movePlayer();

    // Pending loads and saves run after the world update and before lua_loop, the load first when
    // both are asked in one frame.
    loadPendingGame();
    savePendingGame();

    scene->sceneFogColour = GLManager::fogColour;
    ScriptContext& context = script->context;
    context.menuShown = mainMenuShown || optionsMenuShown;
    context.menuOpenedByEscape = escapeOpenedMenu;
    context.escapeTakenBack = false;
    callScriptFunction(script, "lua_loop");
    // escapeTakenBack is cleared before lua_loop, so only this frame's script can close the main
    // menu this way.
    if (context.escapeTakenBack && mainMenuShown) {
        mainMenuShown = false;
    } else if (escapeOpenedMenu) {
        // The menu keeps the Escape that opened it.
        GLManager::keyboard->take(KEY_ESCAPE);
    }
    // Both Escape flags are reset each frame, so an Escape counts only in the frame that typed it.
    escapeOpenedMenu = false;
    context.menuOpenedByEscape = false;
    // A failed script still leaves the world on screen, drawn without it.
    if (script->failed()) drawWorldWithoutScript();

    drawOverlays();
    if (screenshotAsked) {
        screenshotAsked = false;
        takeScreenshot();
    }
    notes.draw(*font, script->failure);
    pollScriptFile();

    if (frameLog && frameLog->enabled()) {
        FrameLogLine line;
        line.frame = frameCount;
        line.cpuMicros = platform::threadCpuMicros() - cpuStart;
        line.workMicros = platform::monotonicMicros() - workStart;
        line.swapMicros = lastSwapMicros;
        // GLTime counts nanoseconds; the column is in microseconds.
        line.glMicros = GLTime::nanos() / 1000;
        line.periodMicros = framePeriodMicros;
        if (worldIndexator) {
            line.regionsMeshed = worldIndexator->lastFrame.regionsMeshed;
            line.regionsDrawn = worldIndexator->lastFrame.regionsDrawn;
            line.quads = worldIndexator->lastFrame.quads;
            line.drawCalls = worldIndexator->lastFrame.drawCalls;
            line.triangles = worldIndexator->lastFrame.triangles;
            line.regionsInView = worldIndexator->lastFrame.regionsInView;
            line.farRegions = worldIndexator->lastFrame.farRegions;
        }
        frameLog->write(line);
    }
    // frameCount grows every frame, logged or not; the first logged line is frame 0.
    ++frameCount;

    // A quit request ends the loop only after the whole frame, log line included.
    if (script->context.quitRequested) running = false;
}

void GameEngine::loadPendingGame() {
    // The name is copied and cleared before the load, so each request runs once and
    // SavedGame::load's outcome is not looked at.
    const std::string name = script->context.pendingLoadGameFile;
    script->context.pendingLoadGameFile.clear();
    if (!name.empty())
        SavedGame::load(name, *scene->player, script->context.globals, scene->indexedWorld);
}

void GameEngine::savePendingGame() {
    // As with loading, the save request is consumed before the save runs.
    const std::string name = script->context.pendingSaveGameFile;
    script->context.pendingSaveGameFile.clear();
    if (!name.empty())
        SavedGame::save(name, *scene->player, script->context.globals, scene->indexedWorld);
}
