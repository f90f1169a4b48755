// World file speed on a large generated world (1024 filled regions, 60 zones
// each with shadow triangles, a few objects; about 12 MB): saving (with its
// flush to disk) and its in-memory part alone, loading, and the raw read of
// the same file as the reference that loading is compared with.
#include "GameRandom.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string& fileName() {
    static const std::string name = [] {
        char dir[] = "/tmp/blockscape-bench-XXXXXX";
        return std::string(mkdtemp(dir)) + "/world.dat";
    }();
    return name;
}

IndexedWorld& bigWorld() {
    static IndexedWorld* world = [] {
        QuietConsole quiet;
        IndexedWorld* w = new IndexedWorld(10.f, 16);
        for (int t = 0; t < 12; ++t)
            w->addCubeType({"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"},
                           {true, true, t % 2 == 0}, t != 5);
        // Regions x, z -16..15 at y 0, each with 60 boxes and 4 objects.
        for (int rx = -16; rx < 16; ++rx)
            for (int rz = -16; rz < 16; ++rz)
                for (int i = 0; i < 64; ++i) {
                    float x = float(rx) * 160.f + float(gameRand() % 15) * 10.f + 10.f;
                    float z = float(rz) * 160.f + float(gameRand() % 15) * 10.f + 10.f;
                    float y = float(gameRand() % 15) * 10.f + 10.f;
                    if (i >= 60) {
                        w->addObject(Vector3f(x, y, z), i % 3);
                        continue;
                    }
                    w->addZone(Vector3f(10.f, 10.f, 10.f), Vector3f(x, y, z), i % 12);
                    CubeZone& zone =
                        worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(x, y, z)))
                            ->zones.back();
                    for (int list : {SHADOW_POS_Y, SHADOW_NEG_X}) {
                        std::vector<Vector3f> points;
                        for (int p = 0; p < 6; ++p) points.push_back(Vector3f(float(p), 5.f, float(p % 3)));
                        zone.setShadowTriangles(list, points);
                    }
                }
        w->saveWorldTo(fileName());
        return w;
    }();
    return *world;
}

size_t fileSize() {
    FILE* f = std::fopen(fileName().c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    size_t n = size_t(std::ftell(f));
    std::fclose(f);
    return n;
}

void BM_SaveWorld(benchmark::State& state) {
    IndexedWorld& world = bigWorld();
    QuietConsole quiet;
    for (auto _ : state) world.saveWorldTo(fileName());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize()));
}

// Saving without the file: the bytes of the region table built in memory.
void BM_EncodeRegionTableInMemory(benchmark::State& state) {
    bigWorld();
    size_t bytes = 0;
    for (auto _ : state) {
        WorldFileWriter out;
        worldIndexator->writeTable(out);
        bytes = out.bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_LoadWorld(benchmark::State& state) {
    IndexedWorld& world = bigWorld();
    QuietConsole quiet;
    for (auto _ : state) world.loadWorldFrom(fileName());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize()));
}

// The reference: reading the same file into memory and nothing else.
void BM_RawReadOfTheSameFile(benchmark::State& state) {
    bigWorld();
    std::vector<char> buffer(fileSize());
    for (auto _ : state) {
        FILE* f = std::fopen(fileName().c_str(), "rb");
        size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

}  // namespace

BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRegionTableInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadOfTheSameFile)->Unit(benchmark::kMillisecond);
