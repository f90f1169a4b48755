#include "engine/GameEngine.h"

#include "engine/CommandLine.h"
#include "engine/FolderStamp.h"
#include "engine/GameFolders.h"
#include "engine/ReplayFile.h"
#include "engine/ReplayPlayer.h"
#include "engine/ReplayRecorder.h"
#include "engine/SavedGame.h"
#include "world/CubeZone.h"
#include "script/CustomObjectScript.h"
#include "script/GameFileAccess.h"
#include "Camera.h"
#include "ConfigEdit.h"
#include "DeviceManager.h"
#include "FailCheck.h"
#include "Scene3D.h"
#include "Font.h"
#include "ObjMesh.h"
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
#include "world/WorldSettings.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

int runGame(const std::vector<std::string>& args) {
    const CommandLine command = readCommandLine(args);
    for (const std::string& warning : command.warnings) std::cerr << warning << std::endl;
    if (!command.error.empty()) {
        std::cerr << "Command line: " << command.error << std::endl;
        return 1;
    }
    if (command.help) {
        std::cout << usageText();
        return 0;
    }
    if (command.version) {
        std::cout << "Blockscape " << BLOCKSCAPE_VERSION << std::endl;
        return 0;
    }
    const ShippedFolders shipped = shippedFoldersNear(platform::executablePath());
    if (!command.newGameFolder.empty()) {
        const std::string problem = makeNewGame(command.newGameFolder, shipped);
        if (!problem.empty()) {
            std::cerr << problem << std::endl;
            return 1;
        }
        std::cout << "New game made in " << command.newGameFolder
                  << ". Play it with: blockscape " << shellQuoted(command.newGameFolder)
                  << std::endl;
        return 0;
    }
    // The replay and record files are named from the folder the program
    // started in: the replay is read (and checked) before the game folder
    // is entered, before the window opens.
    ReplayRequest request = command.replay;
    ReplayContents replayed;
    if (!request.replayFile.empty()) replayed = replayfile::load(request.replayFile);
    if (!request.recordFile.empty()) {
        request.recordFile = platform::absolutePath(request.recordFile);
        const std::string refused = GameFileAccess::recordTargetProblem(request.recordFile);
        if (!refused.empty()) {
            std::cerr << "--record " << request.recordFile << ": refused, " << refused
                      << "; nothing was written." << std::endl;
            return 1;
        }
    }
    GameFileAccess::setRecordingFile(request.recordFile);
    // A game's links may reach the engine's own assets, nothing else.
    GameFileAccess::setSharedAssetFolder(platform::resolvedPath(shipped.demo));
    // The files a model names follow the same rule as the model.
    ObjMesh::fileCheck = &GameFileAccess::readProblem;
    const std::string problem = enterGameFolder(
        command.gameFolder, shipped,
        userDemoFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    if (!problem.empty()) {
        std::cerr << problem << std::endl;
        return 1;
    }
    const bool fullscreen = command.fullscreen;
    std::unique_ptr<ReplayPlayer> player;
    std::unique_ptr<ReplayRecorder> recorder;
    if (!request.replayFile.empty()) {
        ReplayContents contents = std::move(replayed);
        for (const std::string& line : stampDifferences(contents.files, stampGameFolder(".")))
            std::cout << line << std::endl;
        if (!contents.endMarked)
            std::cout << "Replay: " << request.replayFile
                      << " has no end mark (the recorded run ended abruptly); playing its "
                      << contents.frames.size() << " frames" << std::endl;
        player.reset(new ReplayPlayer(std::move(contents), request.fast));
        setFrameSource(player.get());
    } else if (!request.recordFile.empty()) {
        recorder.reset(new ReplayRecorder(request.recordFile, stampGameFolder(".")));
        setFrameSource(recorder.get());
    }

    GameEngine engine(args.empty() ? std::string() : args[0], fullscreen, player || recorder);
    while (engine.running && !(player && player->finished())) engine.frame();
    engine.shutdown();
    if (recorder) recorder->finish();
    setFrameSource(nullptr);
    return 0;
}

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
    if (repeatable) settings.meshThreads = 0;
    scriptOptions.libraries = scriptLibraryNames(settings.scriptLibraries);
    scriptOptions.memoryLimitBytes = size_t(settings.scriptMemoryMb) << 20;
    scene = new GameScene(*font, *sound, settings);
    worldIndexator->settleBlocks = settings.regionBlocks;
    frameLog.reset(new FrameLog(settings.frameLogFile));
    keptOptions = currentOptions();
    reloadScript();
    std::cout << "================ Initialized, first draw ..." << std::endl;
}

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

int GameEngine::questionStep() const { return scene ? scene->editorQuestionStep() : 0; }

void GameEngine::handleKey(int k) {
    const int key = lowerKey(k);
    if (key == KEY_F1 + 4 && questionStep() <= 0) {
        std::cout << "==== F5: reload world.lua" << std::endl;
        reloadScriptLive();
        return;
    }
    if (key == KEY_F12) {
        screenshotAsked = true;
        return;
    }
    if (mainMenuShown) {
        // A key a menu acts on is used up: the game does not see it too.
        GLManager::keyboard->take(k);
        if (key == KEY_ESCAPE && questionStep() <= 0) {
            mainMenuShown = false;
            optionsMenuShown = false;
        }
        if (key == 'q') running = false;
    } else if (optionsMenuShown) {
        GLManager::keyboard->take(k);
        optionsMenuShown = false;
        mainMenuShown = true;
    } else {
        if (questionStep() <= 0 && key == KEY_ESCAPE) {
            // A panel of the script may still take this Escape in the
            // frame's lua_loop; the menu then closes again.
            mainMenuShown = true;
            optionsMenuShown = false;
            escapeOpenedMenu = true;
        }
        scene->onKey(k, getNbObjects(script));
    }
}

void GameEngine::handleMouseEvent(int x, int y, int button, int state) {
    // The menus' own points: a small window shows them scaled down.
    const Int2& space = GLManager::scene2D->spaceSize;
    const float scale = menuScale(space.x(), space.y());
    const int menuX = toMenuPoint(x, scale), menuY = toMenuPoint(y, scale);
    if (mainMenuShown && state == MOUSE_PRESSED) {
        switch (mainMenuClick(menuX, menuY).action) {
            case MenuAction::Resume: mainMenuShown = false; break;
            case MenuAction::OpenOptions:
                mainMenuShown = false;
                optionsMenuShown = true;
                break;
            case MenuAction::Quit: running = false; break;
            default: break;
        }
    } else if (optionsMenuShown && state == MOUSE_PRESSED) {
        applyOptionsClick(optionsMenuClick(menuX, menuY));
    } else if (!mainMenuShown && !optionsMenuShown) {
        scene->onMouseEvent(MouseEvent{x, y, button, state}, getNbObjects(script));
    }
}

void GameEngine::applyOptionsClick(const MenuClick& click) {
    switch (click.action) {
        case MenuAction::BackToMainMenu:
            optionsMenuShown = false;
            mainMenuShown = true;
            break;
        case MenuAction::WindowedMode:
            if (!GLManager::fullscreenEntered) deviceManager->setWindowedMode(800, 600);
            break;
        case MenuAction::FullscreenDesktop:
            deviceManager->enterFullscreen();
            break;
        case MenuAction::FullscreenMode:
            deviceManager->setFullscreenMode(click.width, click.height);
            GLManager::fullscreenEntered = true;
            break;
        case MenuAction::DrawDistanceLess:
            scene->setViewDistance(drawDistanceLess(scene->viewDistance()));
            break;
        case MenuAction::DrawDistanceMore:
            scene->setViewDistance(drawDistanceMore(scene->viewDistance()));
            break;
        case MenuAction::StaticShadows:
            worldSettings().staticShadows = click.on;
            if (worldIndexator) worldIndexator->outdateMeshes(-1);
            break;
        case MenuAction::ReverseMouseY:
            scene->setReverseMouseY(click.on);
            break;
        case MenuAction::ProgressiveLoading:
            if (worldIndexator) worldIndexator->setProgressiveLoading(click.on);
            break;
        case MenuAction::MouseSensitivityLess:
            scene->setMouseSensitivity(mouseSensitivityLess(scene->player->mouseSensitivity));
            break;
        case MenuAction::MouseSensitivityMore:
            scene->setMouseSensitivity(mouseSensitivityMore(scene->player->mouseSensitivity));
            break;
        default:
            break;
    }
    keepChangedOptions();
}

OptionsState GameEngine::currentOptions() const {
    OptionsState state;
    state.viewDistance = scene->viewDistance();
    state.staticShadows = worldSettings().staticShadows;
    state.reverseMouseY = scene->player->isReverseMouseYCamera;
    state.progressiveLoading = worldIndexator && worldIndexator->progressiveLoading;
    state.mouseSensitivity = scene->player->mouseSensitivity;
    return state;
}

void GameEngine::keepChangedOptions() {
    const OptionsState now = currentOptions();
    for (const ConfigEntry& e : changedOptionEntries(keptOptions, now)) {
        const std::string failure = ConfigEdit::writeEntry("config.xml", e.group, e.key, e.value);
        if (failure.empty()) continue;
        std::cout << "Options: " << e.key << " not kept in config.xml: " << failure
                  << std::endl;
        notes.show("Options not saved: " + failure + "; the change holds until the game ends");
    }
    keptOptions = now;
}

void GameEngine::frame() {
    frameStep();
    script->context.keyPressesTaken.clear();
    beginScriptFrame(script);
    const int64_t workStart = platform::monotonicMicros();
    const int64_t cpuStart = platform::threadCpuMicros();
    GLTime::reset();

    // Keys. A key may change the menu state for the keys after it.
    for (int32_t k : GLManager::keyboard->typedKeys) handleKey(k);

    for (const MouseEvent& e : mouseState.events) handleMouseEvent(e.x, e.y, e.button, e.state);

    // The world update, with the custom object pass of the script around
    // its regions.
    script->context.scene = scene;
    beginCustomObjectPass(script);
    scene->updateRegions();
    endCustomObjectPass(script);
    scene->movePlayer();

    loadPendingGame();
    savePendingGame();

    scene->sceneFogColour = GLManager::fogColour;
    ScriptContext& context = script->context;
    context.menuShown = mainMenuShown || optionsMenuShown;
    context.menuOpenedByEscape = escapeOpenedMenu;
    context.escapeTakenBack = false;
    callScriptFunction(script, "lua_loop");
    if (context.escapeTakenBack && mainMenuShown) {
        mainMenuShown = false;
    } else if (escapeOpenedMenu) {
        // The menu keeps the Escape that opened it.
        GLManager::keyboard->take(KEY_ESCAPE);
    }
    escapeOpenedMenu = false;
    context.menuOpenedByEscape = false;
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
    ++frameCount;

    if (script->context.quitRequested) running = false;
}

void GameEngine::loadPendingGame() {
    const std::string name = script->context.pendingLoadGameFile;
    script->context.pendingLoadGameFile.clear();
    if (!name.empty())
        SavedGame::load(name, *scene->player, script->context.globals, scene->indexedWorld);
}

void GameEngine::savePendingGame() {
    const std::string name = script->context.pendingSaveGameFile;
    script->context.pendingSaveGameFile.clear();
    if (!name.empty())
        SavedGame::save(name, *scene->player, script->context.globals, scene->indexedWorld);
}

void GameEngine::drawOverlays() {
    const bool menu = mainMenuShown || optionsMenuShown;
    if (menu || scene->editorMode) {
        // The overlays are 2D whatever state the script's frame left.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        GLManager::scene2D->apply();
    }
    if (menu) {
        glColor4ub(0, 0, 0, 128);
        glDisable(GL_TEXTURE_2D);
        GLManager::scene2D->drawRect(Int2(0, 0), GLManager::scene2D->spaceSize, true);
        glColor4ub(GLManager::currentColour.r, GLManager::currentColour.g,
                   GLManager::currentColour.b, GLManager::currentColour.a);
    }
    // The menus in their own 800 x 600 points, scaled down to fit a smaller
    // space whole.
    const Int2& space = GLManager::scene2D->spaceSize;
    const float scale = menuScale(space.x(), space.y());
    if (menu) {
        glPushMatrix();
        glScalef(scale, scale, 1.f);
    }
    if (mainMenuShown) {
        mainMenuSprite->draw();
        const Colour saved = deviceManager->getCurrentColour();
        glColor4ub(GLManager::currentColour.r, GLManager::currentColour.g,
                   GLManager::currentColour.b, GLManager::currentColour.a);
        // In a narrow window the credit line is drawn smaller, whole.
        const int room = toMenuPoint(space.x(), scale) - 155 - 10;
        const int wide = font->textWidth(-1, kCreditLine, 1.f);
        const float scale = wide > room && room > 0 ? float(room) / float(wide) : 1.f;
        font->drawText(scale, scale, kCreditLine, 155, 100);
        font->drawText(1.f, 1.f, fpsText(framePeriodMicros), 155, 100 + font->lineHeight());
        glColor4ub(saved.r, saved.g, saved.b, saved.a);
    }
    if (optionsMenuShown) {
        optionsMenuSprite->draw();
        const OptionsState state = currentOptions();
        const Colour saved = deviceManager->getCurrentColour();
        glColor4ub(255, 255, 255, 255);
        for (const MenuLabel& label : optionsStateLabels(state))
            font->drawText(label.scale, label.scale, label.text, label.x, label.y);
        glColor4ub(saved.r, saved.g, saved.b, saved.a);
    }
    if (menu) glPopMatrix();
    if (menu || scene->editorMode) {
        menuMouseSprite->position = Int2(mouseState.spaceX, mouseState.spaceY);
        menuMouseSprite->draw();
    }
}

void GameEngine::drawWorldWithoutScript() {
    deviceManager->clearWithColour(GLManager::fogColour);
    scene->placeCamera();
    scene->draw();
    GLManager::scene2D->beginOverlayPass();
    scene->draw2D(0);
}

