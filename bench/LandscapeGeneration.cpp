// Landscape generation speed: full worlds of 8 x 8 and 32 x 32 regions from
// the game's heightmap, at the default settings (heightmap cells of 2 cubes,
// height factor 2) and at the finest ones (cells of 1 cube, height factor
// 4), in a world of the game's proportions (cubes of 10 units, 16 cubes per
// region). The heightmap is decoded once, outside the timing. Reports the
// zones made.
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/ConsoleProgress.h"
#include "worldgen/GenerationSettings.h"
#include "worldgen/Heightmap.h"
#include "worldgen/LandscapeGenerator.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <sstream>

namespace {

size_t zoneCount() {
    size_t n = 0;
    for (const WorldRegion* r : worldIndexator->tableRegions) n += r->zones.size();
    return n;
}

// Arguments: regions per side, 1 for the finest settings.
void BM_GenerateFullWorld(benchmark::State& state) {
    Heightmap heightmap;
    std::string problem;
    if (readHeightmap(BLOCKSCAPE_GAME_DIR "/world_heightmap.png", heightmap, problem) !=
        HeightmapStatus::read) {
        state.SkipWithError(problem.c_str());
        return;
    }
    const int side = int(state.range(0));
    const bool finest = state.range(1) != 0;
    generationSettings() = GenerationSettings();
    if (finest) {
        generationSettings().heightmapAccuracy = 1;
        generationSettings().heightFactor = 4;
    }
    size_t zones = 0;
    for (auto _ : state) {
        state.PauseTiming();
        IndexedWorld* world = nullptr;
        {
            QuietConsole quiet;
            world = new IndexedWorld(10.f, 16);
            world->addCubeType({"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"},
                               {true, true, true}, true);
            world->addCubeType({"b.png", "b.png", "b.png", "b.png", "b.png", "b.png"},
                               {true, true, true}, true);
        }
        state.ResumeTiming();
        {
            QuietConsole quiet;
            landscape::GenerationTypes types;
            ConsoleProgress progress(std::cout);
            benchmark::DoNotOptimize(landscape::generateFullWorld(
                *world, Int3(0, 0, 0), side, types, heightmap, progress.callback()));
        }
        state.PauseTiming();
        zones = zoneCount();
        delete world;
        state.ResumeTiming();
    }
    state.counters["zones"] = double(zones);
    generationSettings() = GenerationSettings();
}

}  // namespace

BENCHMARK(BM_GenerateFullWorld)
    ->ArgNames({"regions", "finest"})
    ->Args({8, 0})
    ->Args({32, 0})
    ->Args({8, 1})
    ->Args({32, 1})
    ->Unit(benchmark::kMillisecond);
