// Static shadow baking, for the editor and the world builder: for every
// face of every zone, the triangles shadowed by the surrounding zones from
// one distant point light, stored in the zones (and so in the world file).
// The zones of a region are computed on worker threads from a snapshot of
// the boxes around them; the calling thread alone prints, writes the
// results into the zones in order and reports the progress, so the outcome
// is the same for any thread count. Works on the region grid of the world
// it is given; reads no configuration. Relies on IndexedWorld,
// WorldIndexator, CubeZone and ShadowRun.
#pragma once

#include "BasicVector.h"
#include "worldgen/ProgressCallback.h"

class IndexedWorld;

namespace shadows {

// The number of worker threads: configured when positive (the game's
// settings: "shadow_threads", or the environment's override), else one per
// core; at most 256. 1 computes everything on the calling thread.
int shadowThreadCount(int configured = 0);

// Every region of the world's grid, with threads threads; progress is
// called as zones are done.
void computeAllShadows(IndexedWorld& world, int threads, const ProgressCallback& progress);

// The region holding the cursor (cube coordinates); nothing when the cursor
// lies outside the grid.
void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor, int threads,
                                const ProgressCallback& progress);

}  // namespace shadows
