// Static shadow speed on the 8 x 8 landscape from the game's heightmap
// (default generation settings, cubes of 10 units, 16 cubes per region):
// all regions computed with one thread and with one thread per core. Each
// run starts from the same saved world without shadows; the many-thread
// runs report their speed-up over the one-thread run and whether their
// saved world is byte for byte the one-thread result.
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/ConsoleProgress.h"
#include "worldgen/Heightmap.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/ShadowCalculator.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& folder() {
    static const std::string dir = [] {
        char name[] = "/tmp/blockscape-shadow-bench-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    return dir;
}

// The landscape without shadows, saved once; the number of its zones.
size_t landscapeFile(std::string& path) {
    static size_t zones = 0;
    path = folder() + "/landscape.dat";
    if (zones > 0) return zones;
    QuietConsole quiet;
    Heightmap heightmap;
    std::string problem;
    if (readHeightmap(BLOCKSCAPE_GAME_DIR "/world_heightmap.png", heightmap, problem) !=
        HeightmapStatus::read)
        return 0;
    IndexedWorld world(10.f, 16);
    world.addCubeType({"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"}, {true, true, true},
                      true);
    world.addCubeType({"b.png", "b.png", "b.png", "b.png", "b.png", "b.png"}, {true, true, true},
                      true);
    ConsoleProgress progress(std::cout);
    landscape::generateFullWorld(world, Int3(0, 0, 0), 8, landscape::GenerationTypes(), heightmap,
                                 progress.callback());
    for (const WorldRegion* r : worldIndexator->tableRegions) zones += r->zones.size();
    world.saveWorldTo(path);
    return zones;
}

double oneThreadSeconds = 0;
std::string oneThreadResult;

void BM_AllRegionShadows(benchmark::State& state) {
    const int threads = state.range(0) > 0 ? int(state.range(0))
                                           : int(std::thread::hardware_concurrency());
    std::string input;
    const size_t zones = landscapeFile(input);
    if (zones == 0) {
        state.SkipWithError("no readable heightmap in the game folder");
        return;
    }
    const std::string output = folder() + "/shadowed-" + std::to_string(threads) + ".dat";
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QuietConsole quiet;
        IndexedWorld world(10.f, 16);
        world.loadWorldFrom(input);
        auto start = std::chrono::steady_clock::now();
        ConsoleProgress progress(std::cout);
        state.ResumeTiming();
        shadows::computeAllShadows(world, threads, progress.callback());
        state.PauseTiming();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        world.saveWorldTo(output);
        state.ResumeTiming();
    }
    seconds /= runs;
    const std::string result = readAll(output);
    state.counters["threads"] = threads;
    state.counters["zones"] = double(zones);
    state.counters["file_MB"] = double(result.size()) / 1e6;
    if (state.range(0) == 1) {
        oneThreadSeconds = seconds;
        oneThreadResult = result;
    } else if (oneThreadSeconds > 0) {
        state.counters["speedup"] = oneThreadSeconds / seconds;
        state.counters["identical"] = result == oneThreadResult ? 1 : 0;
    }
}

}  // namespace

// 0: one thread per core.
BENCHMARK(BM_AllRegionShadows)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
