#include "scene/GameScene.h"

#include "Camera.h"
#include "editor/Editor3D.h"
#include "world/CubeTypeManager.h"
#include "DeviceManager.h"
#include "GLManager.h"
#include "world/IndexedWorld.h"
#include "player/CameraClearance.h"
#include "player/Player.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "world/Skybox.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "world/CustomObject.h"
#include "world/PartFile.h"
#include "world/Water.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "world/WorldSettings.h"
#include "worldgen/WorldBlocks.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>
#include <limits>

namespace {

void setColour(const Colour& c) { glColor4ub(c.r, c.g, c.b, c.a); }

}  // namespace

GameScene::GameScene(Font& parFont, SoundCache& sound, const GameSettings& parSettings)
    : font(parFont), settings(parSettings) {
    position = Vector3f(0.f, 0.f, 0.f);
    editorMode = false;
    worldSettings().enableWater = settings.enableWater;
    worldSettings().renderUnderWater = settings.renderUnderWater;
    indexedWorld = new IndexedWorld(settings.sizeOneCube, settings.cubesPerRegion, settings.water);
    worldIndexator->setMeshThreads(settings.meshThreads);
    worldSettings().staticShadows = settings.staticShadows;
    worldIndexator->progressiveLoading = settings.progressiveLoading;
    editor = new Editor3D(&parFont, indexedWorld);
    editor->configuredShadowThreads = settings.shadowThreads;
    hidden3D = false;
    sceneFogColour = Colour(255, 255, 255, 255);
    setViewDistance(settings.viewDistance);

    showLoadingScreen();

    GLManager::scene3D->fieldOfView = 90.f;
    GLManager::scene3D->setLighting(true);

    std::cout << "==== Loading player" << std::endl;
    player = new Player(sound);
    player->collisionStep = indexedWorld->getSizeOneCube() * 0.5f;
    player->isReverseMouseYCamera = settings.reverseMouseY;
    player->mouseSensitivity = settings.mouseSensitivity;
    std::cout << "==== Player loaded" << std::endl;

    std::cout << "==== Loading skybox" << std::endl;
    skybox = new Skybox(GLManager::scene3D->farDistance - 1.f);
    std::cout << "==== Skybox loaded" << std::endl;
}

GameScene::~GameScene() {
    delete player;
    player = nullptr;
    delete skybox;
    skybox = nullptr;
    delete editor;
    editor = nullptr;
    delete indexedWorld;
    indexedWorld = nullptr;
}

void GameScene::showLoadingScreen() {
    drawLoadingScreen();
    GLManager::swapBuffers();
}

void GameScene::drawLoadingScreen() {
    GLManager::scene2D->beginOverlayPass();
    setColour(GLManager::currentColour);
    Sprite* loading = GLManager::spriteManager->createSprite("loading.png", 2);
    const Int2& space = GLManager::scene2D->spaceSize;
    loading->position = Int2(space.x() / 2, space.y() / 2);
    loading->draw();
    GLManager::spriteManager->deleteSprite(loading);
}

bool GameScene::collidesPoint(const Vector3f& point) {
    return worldIndexator->collidesWithPoint(point);
}

bool GameScene::collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) {
    const bool r = collidesPoint(to);
    if (r) out = from;
    return r;
}

bool GameScene::firstHitOnSegment(const Vector3f& a, const Vector3f& b, Vector3f& out) {
    // Only the regions around the camera are searched, which bounds the
    // work whatever the segment.
    WorldIndexator& grid = *worldIndexator;
    const Int3 centre = grid.toLocalIndex(GLManager::scene3D->camera->position);
    const int32_t r = static_cast<int32_t>(grid.activeDistance / grid.sizeOneRegion);
    Int3 lo, hi;
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::max(centre[k] - r, 0);
        hi[k] = std::min(centre[k] + r, grid.tableRegionSize[k] - 1);
    }
    for (int32_t x = lo.x(); x <= hi.x(); ++x)
        for (int32_t y = lo.y(); y <= hi.y(); ++y)
            for (int32_t z = lo.z(); z <= hi.z(); ++z) {
                WorldRegion* region = grid.getRegion(Int3(x, y, z));
                for (const CubeZone& zone : region->zones)
                    if (zone.firstHitOnSegment(b, a, out)) return true;
            }
    return false;
}

void GameScene::update() {
    updateRegions();
    movePlayer();
}

void GameScene::setViewDistance(float distance) {
    settings.viewDistance = distance;
    worldIndexator->activeDistance = distance;
    worldIndexator->farDistance = settings.farViewDistance;
    GLManager::scene3D->farDistance = fogDistance() * 2.f;
}

float GameScene::fogDistance() const {
    return worldIndexator->farViewOn() ? settings.farViewDistance : settings.viewDistance;
}

void GameScene::updateRegions() {
    Scene3D& scene = *GLManager::scene3D;

    // The sun: far above and to one side of what the camera looks at.
    const Vector3f focus = editorMode ? editor->cursorWorldPosition()
                                      : player->getPosition() + Vector3f(0.f, 20.f, 0.f);
    scene.lightPosition[0][0] = focus.x() - 3000.f;
    scene.lightPosition[0][1] = focus.y() + 10000.f;
    scene.lightPosition[0][2] = focus.z() - 3000.f;
    scene.lightRange[0] = -1.f;
    scene.lightEnabled[0] = true;
    glEnable(GL_LIGHT0);

    cubeTypeManager->clearCubeTypeUseMarks();
    worldIndexator->updateRegions();
    cubeTypeManager->releaseIdleCubeTypeTextures();
}

void GameScene::movePlayer() {
    if (!editorMode && !hidden3D && !editor->creationRunning()) player->update(*this);
}

void GameScene::placeCamera() {
    if (editorMode) {
        editor->updateCamera();
        // The editor's camera is kept out of hills and walls between it and
        // the cursor too (the cursor may lie anywhere, even in the ground:
        // then the camera keeps its orbit).
        const Vector3f cursor = editor->cursorWorldPosition();
        Scene3D& scene = *GLManager::scene3D;
        if (settings.cameraAvoidsWalls && !collidesPoint(cursor)) {
            const float cube = indexedWorld->getSizeOneCube();
            auto solid = [this](const Vector3f& p) { return collidesPoint(p); };
            scene.camera->position =
                CameraClearance::clearPosition(cursor, scene.camera->position, cube * 0.25f,
                                               -std::numeric_limits<float>::infinity(),
                                               cube * 0.1f, solid);
            scene.setupView();
        }
        return;
    }
    const Vector3f target = player->getPosition() + Vector3f(0.f, 10.f, 0.f);
    Scene3D& scene = *GLManager::scene3D;
    Camera& camera = *scene.camera;
    camera.orbit(target, player->cameraDistance);
    // The camera is moved before the view is built from it: the view, the
    // sky around the eye and the sea following it all see the same point.
    if (settings.cameraAvoidsWalls) camera.position = clearCameraPosition(target, camera.position);
    scene.setupView();
}

Vector3f GameScene::clearCameraPosition(const Vector3f& target, const Vector3f& wanted) {
    // Keep the camera out of cubes, clear of walls beside it, above the
    // ground under the player and above the water while the player is.
    const float cube = indexedWorld->getSizeOneCube();
    auto solid = [this](const Vector3f& p) { return collidesPoint(p); };
    const float groundY = CameraClearance::groundUnder(player->getPosition(), cube * 0.5f, solid);
    const Water* water = indexedWorld->water;
    const float waterY = worldSettings().enableWater && water != nullptr
                             ? water->heightCurrent
                             : -std::numeric_limits<float>::infinity();
    const float floorY = CameraClearance::floorFor(groundY, waterY, target.y());
    return CameraClearance::clearPosition(target, wanted, cube * 0.25f, floorY, cube * 0.1f, solid);
}

void GameScene::draw() {
    glDisable(GL_FOG);
    if (hidden3D) return;
    Scene3D& scene = *GLManager::scene3D;

    const float skySize = scene.farDistance - 1.f;
    skybox->size = Vector3f(skySize, skySize, skySize);
    skybox->draw();
    drawHazeBelowHorizon(skySize * 0.5f);

    setColour(GLManager::currentColour);
    scene.setLighting(true);
    player->draw();
    scene.setLighting(false);

    // The fog closes where the regions end (the far view distance when
    // coarse meshes are drawn beyond the view distance), so land and sea
    // fade into the fog colour (the sky's horizon) before either stops; it
    // starts at three quarters of it, leaving the land near the viewer
    // clear from the ground and from the air.
    scene.setFog(sceneFogColour, fogDistance());

    customObjectHooks().drawMarker = editorMode;
    worldIndexator->drawRegions(editorMode);

    if (editorMode) editor->drawCursor();
    else editor->drawCreation();

    indexedWorld->drawWater(0.f, fogDistance() * 2.f);
    glDisable(GL_FOG);
}

void GameScene::drawHazeBelowHorizon(float half) {
    // Below the eye's level the land and the sea fade into the fog colour
    // before they end (from the air, before the sea even begins), so the
    // sky there is the fog colour too: they meet without an edge at any
    // height. The sky box's lower half is covered just inside it.
    const Scene3D& scene = *GLManager::scene3D;
    const Vector3f& eye = scene.camera->position;
    const float h = half * 0.99f;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4ub(sceneFogColour.r, sceneFogColour.g, sceneFogColour.b, 255);
    // Behind everything, as the sky box: land and sea beyond it still show.
    glDepthMask(GL_FALSE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(scene.viewMatrix);
    glTranslatef(eye.x(), eye.y(), eye.z());
    glBegin(GL_QUADS);
    glVertex3f(-h, -h, -h); glVertex3f(h, -h, -h); glVertex3f(h, -h, h); glVertex3f(-h, -h, h);
    glVertex3f(-h, -h, -h); glVertex3f(h, -h, -h); glVertex3f(h, 0.f, -h); glVertex3f(-h, 0.f, -h);
    glVertex3f(-h, -h, h); glVertex3f(h, -h, h); glVertex3f(h, 0.f, h); glVertex3f(-h, 0.f, h);
    glVertex3f(-h, -h, -h); glVertex3f(-h, -h, h); glVertex3f(-h, 0.f, h); glVertex3f(-h, 0.f, -h);
    glVertex3f(h, -h, -h); glVertex3f(h, -h, h); glVertex3f(h, 0.f, h); glVertex3f(h, 0.f, -h);
    glEnd();
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

void GameScene::draw2D(int nbScriptObjectTypes) {
    hidden3D = fullscreenSpriteMark;
    Colour tint;
    if (!hidden3D && worldSettings().enableWater && waterAboveCamera(tint)) {
        const Colour before = deviceManager->getCurrentColour();
        setColour(tint);
        GLManager::scene2D->drawRect(Int2(0, 0), GLManager::scene2D->spaceSize, true);
        setColour(before);
    }
    setColour(GLManager::currentColour);
    if (editorMode && !overlayHidden) editor->drawOverlay(font, nbScriptObjectTypes);
}

void GameScene::onKey(int key, int nbScriptObjectTypes) {
    const int lower = lowerKey(key);
    if (lower == 'a' && editorQuestionStep() < 1) editorMode = !editorMode;
    if (editorMode) {
        editor->handleKey(key, nbScriptObjectTypes);
    } else if (!editor->creationKey(key)) {
        player->onKey(key);
    }
}

void GameScene::onMouseEvent(const MouseEvent& event, int nbScriptObjectTypes) {
    if (editorMode) {
        editor->handleMouse(event, nbScriptObjectTypes);
    } else if (!editor->creationMouse(event)) {
        player->onMouseEvent(event);
    }
}

void GameScene::setMouseSensitivity(float degreesPerPixel) {
    player->mouseSensitivity = degreesPerPixel;
}

void GameScene::setReverseMouseY(bool reverse) {
    player->isReverseMouseYCamera = reverse;
    std::cout << "isReverseMouseYCamera: " << (reverse ? 1 : 0) << std::endl;
}

bool GameScene::waterAboveCamera(Colour& tint) const {
    const Water* water = indexedWorld->water;
    if (water == nullptr) return false;
    if (!(water->heightCurrent > GLManager::scene3D->camera->position.y())) return false;
    tint = water->underwaterColour;
    return true;
}

int GameScene::editorQuestionStep() const {
    // The part name panel takes typed keys as the questions do.
    return editor->namingPart && editor->questionStep < 1 ? 1 : editor->questionStep;
}

void GameScene::startCubeCreation(const Vector3f& worldPosition) {
    if (!editorMode) editor->startCreation(worldPosition);
}

bool GameScene::pollCubeCreation(Int3& start, Int3& end) {
    return !editorMode && editor->pollCreation(start, end);
}

bool GameScene::fillBox(const Int3& cornerA, const Int3& cornerB, int32_t cubeType) {
    if (editorMode) return false;
    if (cornerA.x() == cornerB.x() || cornerA.y() == cornerB.y() || cornerA.z() == cornerB.z())
        return false;
    return editor->fillBoxWithCubes(cornerA, cornerB, cubeType);
}

bool GameScene::placePart(const std::string& name, const Int3& at, int quarterTurns,
                          std::string& why) {
    if (indexedWorld == nullptr) {
        why = "there is no world";
        return false;
    }
    Part part;
    CubeBlock block;
    int added = 0;
    return partfile::load(name, part, why) &&
           partfile::toWorldBlock(part, *indexedWorld, block, added, why, false) &&
           WorldBlocks(*indexedWorld).write(block.turned(quarterTurns), at, why);
}
