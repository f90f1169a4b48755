// The editor's calls into the landscape generator and the shadow
// computation: which cube and object types the generator uses, and where
// the cursor is. Relies on Editor3D, LandscapeGenerator and ShadowCalculator.
#pragma once

#include <cstdint>

class Editor3D;

namespace editorgen {

// One region at the cursor (hillside 0: flat).
void generateOneRegion(Editor3D& editor, int32_t hillside);
// A square of regions from the heightmap; false when it is missing.
bool generateFullWorld(Editor3D& editor, int32_t regionsPerSide);
// Static shadows of the cursor's region or of every region.
void computeShadows(Editor3D& editor, bool allRegions);

}  // namespace editorgen
