// The demo world of the game folder: an 8 x 8-region landscape generated
// from the heightmap, its river valley below the water line (y = 0), a village
// on a paved square at the west edge (houses, a tower with an outside
// stair), a viaduct over the river, trees, and the game's custom objects:
// gems (type 0) and a ferry platform (type 1). Built into an empty world
// container with the editor's box filling; the same inputs always give the
// same world.
#pragma once

#include <cstdint>
#include <vector>

class IndexedWorld;

// The heightmap's red channel, row by row (image rows run along world z).
struct Heightmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> red;
};

// Reads the red channel of a PNG file; false (with a line on stderr) when
// the file cannot be read.
bool readHeightmap(const char* path, Heightmap& heightmap);

// Builds the demo world: the ground by the editor's landscape generation
// from "world_heightmap.png" in the working folder (the same picture as
// `heightmap`, which places the buildings on it), then the rest.
void buildDemoWorld(IndexedWorld& world, const Heightmap& heightmap);

// Cube coordinates of the ground level the landscape is raised from, and
// the demo's square of regions.
constexpr int DEMO_BASE_Y = -14;
constexpr int DEMO_REGIONS_PER_SIDE = 8;
