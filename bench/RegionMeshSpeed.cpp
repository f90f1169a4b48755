// Building region meshes under a real GL context: one region of n zones
// (random 1 to 3 cube boxes; the hidden-face test costs n squared), mesh
// built into vertex buffers and discarded again. Items are zones, so the
// per-zone rate is reported next to the per-region time.
// Needs a display and the game folder's cube textures.
#include "DeviceManager.h"
#include "GameRandom.h"
#include "world/IndexedWorld.h"
#include "SpriteManager.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

IndexedWorld& meshWorld() {
    static IndexedWorld* world = [] {
        if (std::getenv("DISPLAY") == nullptr) {
            std::cerr << "bench_RegionMeshSpeed needs a display (DISPLAY)" << std::endl;
            std::exit(1);
        }
        if (chdir(BLOCKSCAPE_GAME_DIR) != 0) std::exit(1);
        DeviceManager::create("bench", "", 320, 240, false);
        if (GLManager::spriteManager == nullptr)
            GLManager::spriteManager = new SpriteManager("whiteTexture.png");
        IndexedWorld* w = new IndexedWorld(10.f, 16);
        const char* names[] = {"stone.png", "brick.png", "planks.png", "dirt.png"};
        for (const char* n : names) w->addCubeType({n, n, n, n, n, n}, {true, true, false}, true);
        return w;
    }();
    return *world;
}

void BM_BuildRegionMesh(benchmark::State& state) {
    IndexedWorld& world = meshWorld();
    world.clearAllRegions();
    const int zones = int(state.range(0));
    int placed = 0;
    while (placed < zones) {
        int w = 1 + gameRand() % 3, h = 1 + gameRand() % 3, d = 1 + gameRand() % 3;
        int x = gameRand() % (16 - w), y = gameRand() % (16 - h), z = gameRand() % (16 - d);
        Vector3f size(w * 10.f, h * 10.f, d * 10.f);
        Vector3f centre((x + w * 0.5f) * 10.f, (y + h * 0.5f) * 10.f, (z + d * 0.5f) * 10.f);
        placed += world.addZone(size, centre, placed % 4);
    }
    WorldRegion* region = worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(1, 1, 1)));
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    for (auto _ : state) {
        VBOCounts counts = region->buildMesh();
        benchmark::DoNotOptimize(counts);
        region->discardMesh();
    }
    std::cout.rdbuf(old);
    state.SetItemsProcessed(int64_t(state.iterations()) * zones);
}

}  // namespace

BENCHMARK(BM_BuildRegionMesh)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
