// Builds a world without a window and saves it.
// Usage: worldbuilder starter <config.xml> <output world file>
//        worldbuilder template <config.xml> <output world file>
//        worldbuilder demo <config.xml> <heightmap.png> <output world file>
#include "DemoWorld.h"
#include "StarterWorld.h"
#include "TemplateWorld.h"
#include "XMLSimple.h"
#include "world/IndexedWorld.h"
#include "worldgen/ConsoleProgress.h"
#include "worldgen/Heightmap.h"
#include "worldgen/ShadowCalculator.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool demo = argc == 5 && std::strcmp(argv[1], "demo") == 0;
    const bool starter = argc == 4 && std::strcmp(argv[1], "starter") == 0;
    const bool newGame = argc == 4 && std::strcmp(argv[1], "template") == 0;
    if (!demo && !starter && !newGame) {
        std::cerr << "usage: worldbuilder starter <config.xml> <world file>\n"
                     "       worldbuilder template <config.xml> <world file>\n"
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
    } else if (newGame) {
        buildTemplateWorld(world);
    } else {
        Heightmap heightmap;
        std::string problem;
        if (readHeightmap(argv[3], heightmap, problem) != HeightmapStatus::read) {
            std::cerr << "worldbuilder: " << problem << std::endl;
            return 1;
        }
        buildDemoWorld(world, heightmap);
        // Baked shadows; the result is the same for any number of threads.
        ConsoleProgress progress(std::cout);
        shadows::computeAllShadows(world, shadows::shadowThreadCount(), progress.callback());
    }
    return world.saveWorldTo(argv[argc - 1]) ? 0 : 1;
}
