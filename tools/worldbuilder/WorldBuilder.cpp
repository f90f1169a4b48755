// Builds a world without a window and saves it.
// Usage: worldbuilder starter <config.xml> <output world file>
//        worldbuilder demo <config.xml> <heightmap.png> <output world file>
#include "DemoWorld.h"
#include "StarterWorld.h"
#include "XMLSimple.h"
#include "worldgen/ShadowCalculator.h"
#include "world/IndexedWorld.h"

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool demo = argc == 5 && std::strcmp(argv[1], "demo") == 0;
    const bool starter = argc == 4 && std::strcmp(argv[1], "starter") == 0;
    if (!demo && !starter) {
        std::cerr << "usage: worldbuilder starter <config.xml> <world file>\n"
                     "       worldbuilder demo <config.xml> <heightmap.png> <world file>"
                  << std::endl;
        return 2;
    }
    XMLSimple config;
    config.load(argv[2]);
    float sizeOneCube = static_cast<float>(config.getDouble("size_one_cube"));
    int sizeOneRegion = config.getInt("size_one_region");
    if (!(sizeOneCube > 0.f) || sizeOneRegion <= 0) {
        std::cerr << "worldbuilder: " << argv[2]
                  << " needs a positive size_one_cube and size_one_region" << std::endl;
        return 1;
    }
    IndexedWorld world(sizeOneCube, sizeOneRegion);
    if (starter) {
        buildStarterWorld(world);
    } else {
        Heightmap heightmap;
        if (!readHeightmap(argv[3], heightmap)) return 1;
        // The landscape generator reads the heightmap from the working folder.
        const std::string output = argv[4];
        const std::string picture = argv[3];
        const size_t slash = picture.rfind('/');
        if (slash != std::string::npos && chdir(picture.substr(0, slash).c_str()) != 0) {
            std::cerr << "worldbuilder: cannot enter the heightmap's folder" << std::endl;
            return 1;
        }
        buildDemoWorld(world, heightmap);
        // Baked shadows; the result is the same for any number of threads.
        shadows::computeAllShadows(world, shadows::shadowThreadCount(),
                                   [](int64_t, int64_t) {});
        return world.saveWorldTo(output) ? 0 : 1;
    }
    return world.saveWorldTo(argv[argc - 1]) ? 0 : 1;
}
