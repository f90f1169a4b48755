/*
 * Picks the worker thread count and builds shadow runs either for the whole region table or for
 * the one region under a cursor. Each column of regions (fixed x and z) shares one occluder list
 * gathered from the zones near that column. Every region of the column is added with that list
 * before ShadowRun::run computes the zones, writes the results and reports progress.
 */
#include "worldgen/ShadowCalculator.h"

#include "FailCheck.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "worldgen/ShadowRun.h"

#include <iostream>
#include <string>
#include <thread>

namespace shadows {

namespace {

// More threads than this would only add waiting.
constexpr int MAX_THREADS = 256;

// Values below 1 become 1, so a core count of 0 from hardware_concurrency, meaning it is unknown,
// gives one thread.
int clampThreads(long n) { return n < 1 ? 1 : n > MAX_THREADS ? MAX_THREADS : int(n); }

}  // namespace

int shadowThreadCount(int configured) {
    if (configured > 0) return clampThreads(configured);
    return clampThreads(long(std::thread::hardware_concurrency()));
}

void computeAllShadows(IndexedWorld& world, int threads, const ProgressCallback& progress) {
    CK_CHECK_MSG(bool(progress), "a shadow computation needs a progress callback");
    WorldIndexator& grid = world.regionGrid();
    const Int3 size = grid.tableRegionSize;
    std::cout << "Calculating shadows ... please wait ... (size=" << size << ")" << std::endl;

    ShadowRun run(grid);
    for (int32_t i = 0; i < size.x(); ++i)
        for (int32_t j = 0; j < size.z(); ++j) {
            // The column's occluders are gathered once at y 0 and reused by each of its regions.
            size_t occluders = run.addOccluders(grid.zonesNearColumn(Int3(i, 0, j)));
            for (int32_t k = 0; k < size.y(); ++k)
                run.addRegion(Int3(i, k, j), occluders,
                              "Region " + std::to_string(i) + "x" + std::to_string(k) + "x" +
                                  std::to_string(j) + " ");
        }
    run.run(threads, progress);
    std::cout << "... calculating shadows done." << std::endl;
}

void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor, int threads,
                                const ProgressCallback& progress) {
    CK_CHECK_MSG(bool(progress), "a shadow computation needs a progress callback");
    WorldIndexator& grid = world.regionGrid();
    const float cube = world.getSizeOneCube();
    const Vector3f position(float(cursor.x()) * cube, float(cursor.y()) * cube,
                            float(cursor.z()) * cube);
    // Cube coordinates are scaled to world units before the table index is looked up.
    const Int3 local = grid.toLocalIndex(position);
    // Outside the table, nothing is printed or changed.
    if (!grid.isInsideTable(local)) return;

    std::cout << "Calculating shadows for region " << local.x() << "x" << local.y() << "x"
              << local.z() << ":" << std::endl;
    ShadowRun run(grid);
    size_t occluders = run.addOccluders(grid.zonesNearColumn(Int3(local.x(), 0, local.z())));
    run.addRegion(local, occluders, "");
    run.run(threads, progress);
    std::cout << "Calculating shadows done." << std::endl;
}

}  // namespace shadows
