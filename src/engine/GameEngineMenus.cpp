// GameEngine: the keys and clicks the menus take (the main and options
// menus, F5 and F12), the options changed there and written back to
// config.xml, and the menus and pointer drawn over the frame.
#include "engine/GameEngine.h"

#include "ConfigEdit.h"
#include "DeviceManager.h"
#include "Font.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "KeyboardManager.h"
#include "Scene2D.h"
#include "Sprite.h"
#include "player/Player.h"
#include "scene/GameScene.h"
#include "world/WorldIndexator.h"
#include "world/WorldSettings.h"

#include <GL/glew.h>

#include <iostream>

// The editor's question step from the scene, or 0 with no scene; the key handler treats anything
// above 0 as a question under way.
int GameEngine::questionStep() const { return scene ? scene->editorQuestionStep() : 0; }

void GameEngine::handleKey(int k) {
    const int key = lowerKey(k);
    // F5, as its log line names it, reloads the script live and returns before the menus or the
    // scene see the key; while a question is under way it falls through like any other key.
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
        // Escape closes both menus unless an editor question is under way; 'q' stops the engine by
        // lowering running, and any other key is swallowed with no effect.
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
        // The scene gets every key that reaches here, the Escape that opened the menu included,
        // together with the script's object count.
        scene->onKey(k, getNbObjects(script));
    }
}

// Menu clicks use the window point divided by the menu scale, while the scene gets the raw point:
// in a 400 x 300 space the scale is 0.5, so a press at (50, 100) becomes (100, 200), which is
// Resume. Only presses reach a menu.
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

// Carries out an options click and then records whatever option values changed; a None click still
// runs keepChangedOptions, which then finds nothing to write.
void GameEngine::applyOptionsClick(const MenuClick& click) {
    switch (click.action) {
        case MenuAction::BackToMainMenu:
            optionsMenuShown = false;
            mainMenuShown = true;
            break;
        case MenuAction::WindowedMode:
            // Windowed mode is skipped once the FullscreenMode case below has raised
            // fullscreenEntered, which nothing in this file lowers again.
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
            // After the switch changes, the indexator's meshes are outdated with the argument -1;
            // with no indexator only the setting changes.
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

// A snapshot of the settings as the scene, player, world settings and indexator hold them now;
// with no indexator, progressive loading reads as off.
OptionsState GameEngine::currentOptions() const {
    OptionsState state;
    state.viewDistance = scene->viewDistance();
    state.staticShadows = worldSettings().staticShadows;
    state.reverseMouseY = scene->player->isReverseMouseYCamera;
    state.progressiveLoading = worldIndexator && worldIndexator->progressiveLoading;
    state.mouseSensitivity = scene->player->mouseSensitivity;
    return state;
}

// Writes to config.xml only the kept options that differ from the last snapshot, one entry per
// change. A failed write is logged and shown as a note, yet keptOptions still moves on, so that
// value is tried again only after it changes again.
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

// Draws a dark veil, the shown menu scaled to fit, then the pointer; in the editor without a menu,
// only the 2D set-up and the pointer.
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
        // Black at alpha 128 with texturing off darkens the whole space under the menu; the colour
        // is then set back to GLManager's current colour.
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
        // The line shrinks only when it is wider than a positive room: a 700-wide line in 635
        // points of room draws at about 0.91.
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
        // The pointer is placed at the mouse's space point after the matrix pop, so it is not
        // scaled with the menus.
        menuMouseSprite->position = Int2(mouseState.spaceX, mouseState.spaceY);
        menuMouseSprite->draw();
    }
}
