// Static shadow baking for the editor: for every face of every zone, the
// triangles shadowed by the surrounding zones from one distant point light,
// stored in the zones (and so in the world file). Relies on IndexedWorld,
// WorldIndexator and CubeZone.
#pragma once

#include "BasicVector.h"

class IndexedWorld;

namespace shadows {

// Every region of the grid.
void computeAllShadows(IndexedWorld& world);

// The region holding the cursor (cube coordinates); nothing when the cursor
// lies outside the grid.
void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor);

}  // namespace shadows
