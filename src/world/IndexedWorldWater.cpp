// The world container's sea: made after the world file is loaded, drawn
// after the regions when "enable_water" is on, destroyed first.
#include "world/IndexedWorld.h"

#include "Camera.h"
#include "DeviceManager.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "world/Water.h"

void IndexedWorld::createWater() { water = new Water(getSizeOneCube()); }

void IndexedWorld::destroyWater() {
    delete water;
    water = nullptr;
}

void IndexedWorld::drawWater(float near, float far) {
    if (water == nullptr || !deviceManager->config.getBool("enable_water")) return;
    water->setRange(near, far);
    water->follow(GLManager::scene3D->camera->position);
    water->draw();
}
