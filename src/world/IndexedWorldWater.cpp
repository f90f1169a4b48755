// The world container's sea: made after the world file is loaded, drawn
// after the regions when the world settings' water switch is on, destroyed first.
#include "world/IndexedWorld.h"

#include "Camera.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "world/Water.h"
#include "world/WorldSettings.h"

void IndexedWorld::createWater(const Water::Settings& waterSettings) {
    water = new Water(getSizeOneCube());
    water->settings = waterSettings;
}

void IndexedWorld::destroyWater() {
    delete water;
    water = nullptr;
}

void IndexedWorld::drawWater(float near, float far) {
    if (water == nullptr || !worldSettings().enableWater) return;
    water->setRange(near, far);
    water->follow(GLManager::scene3D->camera->position);
    water->draw();
}
