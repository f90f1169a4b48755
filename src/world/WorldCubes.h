// Reading and taking away single cubes of the region grid, whose zones
// hold whole boxes of cubes: the cube type at a cube coordinate, and the
// emptying of a box of cubes, which cuts every zone it crosses into the
// pieces that lie outside the box. Custom objects are never touched.
// Relies on WorldIndexator, WorldRegion and CubeZone.
#pragma once

#include "BasicVector.h"

#include <cstdint>

class WorldIndexator;

class WorldCubes {
public:
    WorldCubes(WorldIndexator& grid, float sizeOneCube) : grid(grid), cube(sizeOneCube) {}

    // The cube type index of the zone holding the cube at cube coordinate
    // c (the first such zone of its region, any type, collidable or not),
    // or -1 where there is none. Zones whose type no longer exists count
    // as none.
    int32_t cubeAt(const Int3& c) const;

    // Empties the box spanning [min, max) cubes on each axis between the
    // two grid corners. Zones that reach into the box are replaced by up
    // to six pieces around it (their static shadows are dropped: they no
    // longer fit). Returns how many zones were cut or removed; corners
    // sharing a coordinate empty nothing.
    int removeBox(const Int3& cornerA, const Int3& cornerB);

private:
    WorldIndexator& grid;
    float cube;
};
