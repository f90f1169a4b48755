// Builds the coarse mesh a region is drawn with beyond the view distance:
// the region's cubes are taken in cells of cellCubes cubes along each edge,
// a cell holding any cube counts as solid (so the coarse land never lies
// below the real one, and no hole opens where it meets full meshes), and
// it shows the cube type seen most from above in it (the topmost cube of
// each column of cubes in the cell). Only the faces of solid cells toward
// empty cells or the region's border are made, merged into rectangles of
// one type per plane, with one texture repeat per cell. A face on the
// border is left out where the neighbouring region's collidable cubes
// (occluders) cover it whole: drawn in full or coarse, they are there. Without OpenGL and
// shared state, so it runs on the mesh workers like RegionMesher.
// Relies on CubeZone, RegionMesher's settings and RegionMeshData.
#pragma once

#include "world/CubeZone.h"
#include "world/RegionMeshData.h"
#include "world/RegionMesher.h"
#include "world/ZoneIndex.h"

#include <cstdint>
#include <vector>

class FarMesher {
public:
    // The cell edge in cubes for regions of this many cubes: 4 where the
    // region holds at least 8 cubes along an edge, else 2 (1 for a region
    // of one cube).
    static int32_t cellCubesFor(int32_t cubesPerRegion);

    // regionLo: the region's lowest corner in world units. Zones, or parts
    // of zones, outside the region are left out; zones of types that are
    // not valid are left out. occluders: boxes of the neighbouring regions'
    // collidable zones (as WorldIndexator::occludersFor gives them).
    static RegionMeshData build(const std::vector<CubeZone>& zones,
                                const RegionMesher::Settings& settings, const Vector3f& regionLo,
                                int32_t cubesPerRegion, int32_t cellCubes,
                                const std::vector<ZoneIndex::Box>& occluders = {});
};
