// Static shadow baking for the editor: for every face of every zone, the
// triangles shadowed by the surrounding zones from one distant point light,
// stored in the zones (and so in the world file). The zones of a region are
// computed on worker threads from a snapshot of the boxes around them; the
// frame thread alone prints, writes the results into the zones in order and
// shows the progress, so the outcome is the same for any thread count.
// Relies on IndexedWorld, WorldIndexator, CubeZone and ZoneShadows.
#pragma once

#include "BasicVector.h"
#include "editor/ProgressDisplay.h"

class IndexedWorld;

namespace shadows {

// Every region of the grid.
void computeAllShadows(IndexedWorld& world);

// The region holding the cursor (cube coordinates); nothing when the cursor
// lies outside the grid.
void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor);

// The number of worker threads: BLOCKSCAPE_SHADOW_THREADS from the
// environment, else "shadow_threads" from the configuration, else one per
// core. 1 computes everything on the calling thread.
int shadowThreadCount();

// The same with a chosen thread count; progress, when given, is called
// instead of the window's progress display.
void computeAllShadows(IndexedWorld& world, int threads, const ProgressCallback& progress = {});
void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor, int threads,
                                const ProgressCallback& progress = {});

}  // namespace shadows
