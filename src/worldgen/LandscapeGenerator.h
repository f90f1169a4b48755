// Landscape generation, for the editor and the world builder: one flat or
// hillside region at a cursor, or a square of regions from a heightmap
// handed in as pixels, made of ordinary cube zones through the box
// filling, with optional random boxes and custom objects. Relies on
// IndexedWorld, fillBoxWithCubes, gameRand() and the process-wide
// GenerationSettings; reads no file and draws nothing: a long run reports
// its progress through the callback it is given.
#pragma once

#include "BasicVector.h"
#include "worldgen/ProgressCallback.h"

#include <cstdint>

class IndexedWorld;
struct Heightmap;

namespace landscape {

// What the caller hands to every generation: the cube types of the ground
// body (the current type) and of its top layer (the next type), and the
// custom object type of scattered objects.
struct GenerationTypes {
    int32_t groundType = 0;
    int32_t topType = 1;
    int32_t objectType = 0;
};

// Cells of a square's heightmap along x (width) and along z (height).
struct HeightmapSize {
    int32_t w = 0;
    int32_t h = 0;
    int32_t width() const { return w; }
    int32_t height() const { return h; }
};

// One square to generate.
struct SquareGeneration {
    // Centre of the square on x and z, ground level on y, in cube coordinates.
    Int3 position;
    // 0: flat or heightmap ground; 1..4: a ramp rising toward +x, falling
    // toward +x, rising toward +z, falling toward +z.
    int32_t hillside = 0;
    // Row-major heights, cell (c, r) at r * sizeHeightmap.width() + c, in
    // cubes; null for flat ground.
    const uint8_t* heights = nullptr;
    // Edge of the square in cubes.
    int32_t rangeGeneration = 0;
    GenerationTypes types;
    HeightmapSize sizeHeightmap;
};

// One region-sized square at the cursor; hillside 0 is flat, 1..4 a ramp.
void generateOneRegion(IndexedWorld& world, const Int3& cursor, int32_t hillside,
                       const GenerationTypes& types);

// A square of regionsPerSide x regionsPerSide regions around the cursor,
// their ground heights sampled from heightmap. False (after the first
// console line, changing nothing) when the heightmap is empty, as reading a
// missing or damaged file leaves it. progress is called after every square.
bool generateFullWorld(IndexedWorld& world, const Int3& cursor, int32_t regionsPerSide,
                       const GenerationTypes& types, const Heightmap& heightmap,
                       const ProgressCallback& progress);

// The square generator: the ground, then random boxes and custom objects
// as the generation settings ask. Writes "=" to the console.
void generateRegion(IndexedWorld& world, const SquareGeneration& square);

}  // namespace landscape
