// The four landscape generation settings shared by the editor (whose menus
// set them), the world builder and the landscape generator (which reads
// them). Plain data; they live for the whole run and nothing saves them.
// Relies on nothing.
#pragma once

#include <cstdint>

struct GenerationSettings {
    int32_t heightmapAccuracy = 2;        // edge of one heightmap cell in cubes: 1, 2, 4, 8
    int32_t heightFactor = 2;             // grey level to cube height: 1, 2, 4
    int32_t nbAdditionalRandomCubes = 0;  // exclusive bound of random boxes per square; 0: none
    int32_t nbAdditionalCustomObjects = 0;  // exclusive bound of objects per square; 0: none
};

// The one process-wide instance.
GenerationSettings& generationSettings();
