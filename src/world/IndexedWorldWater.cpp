// Water hook of the world container. The world owns one water surface,
// made after the world file is loaded, drawn after the regions and
// destroyed first. Until the water surface is written the world has none:
// `water` stays null and drawWater draws nothing. The water code replaces
// these three functions.
#include "world/IndexedWorld.h"

void IndexedWorld::createWater() { water = nullptr; }

void IndexedWorld::destroyWater() { water = nullptr; }

void IndexedWorld::drawWater(float /*near*/, float /*far*/) {
    if (water == nullptr) return;
}
