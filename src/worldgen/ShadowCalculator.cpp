#include "worldgen/ShadowCalculator.h"

#include "DeviceManager.h"
#include "worldgen/ShadowRun.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace shadows {

namespace {

// More threads than this would only add waiting.
constexpr int MAX_THREADS = 256;

int clampThreads(long n) { return n < 1 ? 1 : n > MAX_THREADS ? MAX_THREADS : int(n); }

// The window's progress display, unless the caller reports progress itself.
struct ProgressChoice {
    ProgressChoice(const ProgressCallback& given, const char* caption) : callback(given) {
        if (callback) return;
        display.reset(new ProgressDisplay(caption));
        callback = display->callback();
    }
    std::unique_ptr<ProgressDisplay> display;
    ProgressCallback callback;
};

}  // namespace

int shadowThreadCount() {
    if (const char* env = std::getenv("BLOCKSCAPE_SHADOW_THREADS")) {
        long n = std::strtol(env, nullptr, 10);
        if (n > 0) return clampThreads(n);
    }
    if (deviceManager != nullptr) {
        int n = deviceManager->config.getInt("shadow_threads");
        if (n > 0) return clampThreads(n);
    }
    return clampThreads(long(std::thread::hardware_concurrency()));
}

void computeAllShadows(IndexedWorld& world) { computeAllShadows(world, shadowThreadCount()); }

void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor) {
    computeCursorRegionShadows(world, cursor, shadowThreadCount());
}

void computeAllShadows(IndexedWorld& world, int threads, const ProgressCallback& progress) {
    (void)world;
    WorldIndexator& grid = *worldIndexator;
    const Int3 size = grid.tableRegionSize;
    std::cout << "Calculating shadows ... please wait ... (size=" << size << ")" << std::endl;

    ShadowRun run(grid);
    for (int32_t i = 0; i < size.x(); ++i)
        for (int32_t j = 0; j < size.z(); ++j) {
            size_t occluders = run.addOccluders(grid.zonesNearColumn(Int3(i, 0, j)));
            for (int32_t k = 0; k < size.y(); ++k)
                run.addRegion(Int3(i, k, j), occluders,
                              "Region " + std::to_string(i) + "x" + std::to_string(k) + "x" +
                                  std::to_string(j) + " ");
        }
    ProgressChoice shown(progress, "Calculating shadows ... please wait ...");
    run.run(threads, shown.callback);
    std::cout << "... calculating shadows done." << std::endl;
}

void computeCursorRegionShadows(IndexedWorld& world, const Int3& cursor, int threads,
                                const ProgressCallback& progress) {
    WorldIndexator& grid = *worldIndexator;
    const float cube = world.getSizeOneCube();
    const Vector3f position(float(cursor.x()) * cube, float(cursor.y()) * cube,
                            float(cursor.z()) * cube);
    const Int3 local = grid.toLocalIndex(position);
    if (!grid.isInsideTable(local)) return;

    std::cout << "Calculating shadows for region " << local.x() << "x" << local.y() << "x"
              << local.z() << ":" << std::endl;
    ShadowRun run(grid);
    size_t occluders = run.addOccluders(grid.zonesNearColumn(Int3(local.x(), 0, local.z())));
    run.addRegion(local, occluders, "");
    ProgressChoice shown(progress, "Calculating shadows ... please wait ...");
    run.run(threads, shown.callback);
    std::cout << "Calculating shadows done." << std::endl;
}

}  // namespace shadows
