// Builds the starter world without a window and saves it.
// Usage: worldbuilder <config.xml> <output world file>
#include "world/IndexedWorld.h"
#include "StarterWorld.h"
#include "XMLSimple.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: worldbuilder <config.xml> <world file>" << std::endl;
        return 2;
    }
    XMLSimple config;
    config.load(argv[1]);
    float sizeOneCube = static_cast<float>(config.getDouble("size_one_cube"));
    int sizeOneRegion = config.getInt("size_one_region");
    if (!(sizeOneCube > 0.f) || sizeOneRegion <= 0) {
        std::cerr << "worldbuilder: " << argv[1]
                  << " needs a positive size_one_cube and size_one_region" << std::endl;
        return 1;
    }
    IndexedWorld world(sizeOneCube, sizeOneRegion);
    buildStarterWorld(world);
    world.saveWorldTo(argv[2]);
    return 0;
}
