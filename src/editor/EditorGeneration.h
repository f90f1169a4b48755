// The editor's calls into the landscape generator and the shadow
// computation: which cube and object types the generator uses, where the
// cursor is, the heightmap file of the game folder, the editor's shadow
// thread setting, and the progress display in the window. Relies on
// Editor3D, ProgressDisplay, the heightmap reader, LandscapeGenerator and
// ShadowCalculator.
#pragma once

#include "worldgen/Heightmap.h"

#include <cstdint>

class Editor3D;

namespace editorgen {

// One region at the cursor (hillside 0: flat).
void generateOneRegion(Editor3D& editor, int32_t hillside);
// A square of regions from "world_heightmap.png" in the working folder.
// When the file is missing or damaged nothing changes; a damaged file is
// reported on the console.
HeightmapStatus generateFullWorld(Editor3D& editor, int32_t regionsPerSide);
// Static shadows of the cursor's region or of every region.
void computeShadows(Editor3D& editor, bool allRegions);

}  // namespace editorgen
