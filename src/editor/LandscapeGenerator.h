// Landscape generation for the editor: one flat or hillside region at the
// cursor, or a square of regions from the heightmap image, made of ordinary
// cube zones through the editor's box filling, with optional random boxes
// and custom objects. Relies on IndexedWorld, fillBoxWithCubes and the
// process-wide GenerationSettings.
#pragma once

#include "BasicVector.h"

#include <cstdint>

class IndexedWorld;

namespace landscape {

// What the editor hands to every generation: the cube types of the ground
// body (the current type) and of its top layer (the next type), and the
// custom object type of scattered objects.
struct GenerationTypes {
    int32_t groundType = 0;
    int32_t topType = 1;
    int32_t objectType = 0;
};

// One region-sized square at the cursor; hillside 0 is flat, 1..4 a ramp.
void generateOneRegion(IndexedWorld& world, const Int3& cursor, int32_t hillside,
                       const GenerationTypes& types);

// A square of regionsPerSide x regionsPerSide regions from the heightmap.
// False (after the first console line, changing nothing) when the heightmap
// file is missing.
bool generateFullWorld(IndexedWorld& world, const Int3& cursor, int32_t regionsPerSide,
                       const GenerationTypes& types);

}  // namespace landscape
