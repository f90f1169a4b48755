// What a game's changes to the world cost, on a terrain built as the speed
// report builds its own (32 x 32 regions of 16 cubes of 10 units, cells of
// 2 x 2 cubes, smooth heights up to 48 cubes, a stone body under a grass
// layer): pickCube rays at view distance 3000; taking away and putting back
// one cube (and which regions that stamps for meshing); and saving a game
// with 1 000 changed cubes against writing the changed regions' bytes.
#include "BenchSupport.h"
#include "engine/SavedWorld.h"
#include "platform/Platform.h"
#include "world/CubePicker.h"
#include "world/IndexedWorld.h"
#include "world/WorldCubes.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/CubeBoxFill.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float CUBE = 10.f;
constexpr int HALF = 256;  // cubes from the middle to the edge

int heightAt(int cx, int cz) {
    const int h = int(26 + 12 * std::sin(cx / 23.0) + 10 * std::cos(cz / 17.0) +
                      4 * std::sin((cx + cz) / 7.0));
    return h < 2 ? 2 : h;
}

IndexedWorld& terrain() {
    static IndexedWorld* world = [] {
        QuietConsole quiet;
        IndexedWorld* w = new IndexedWorld(CUBE, 16);
        for (int t = 0; t < 2; ++t)
            w->addCubeType({"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"},
                           {true, true, true}, true);
        for (int x = -HALF; x < HALF; x += 2)
            for (int z = -HALF; z < HALF; z += 2) {
                const int h = heightAt(x, z);
                fillBoxWithCubes(*w, Int3(x, 0, z), Int3(x + 2, h - 1, z + 2), 0);
                fillBoxWithCubes(*w, Int3(x, h - 1, z), Int3(x + 2, h, z + 2), 1);
            }
        worldIndexator->markAllUnedited();
        return w;
    }();
    return *world;
}

size_t zoneCount() {
    size_t n = 0;
    for (const WorldRegion* r : worldIndexator->tableRegions) n += r->zones.size();
    return n;
}

// Rays from 700 units up toward the ground 500 to 2500 units away: long,
// shallow walks over the regions.
struct Ray {
    Vector3f origin, direction;
};
std::vector<Ray> rays() {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> along(-2000.f, 2000.f), away(500.f, 2500.f),
        turn(0.f, 6.2831853f);
    std::vector<Ray> list;
    for (int i = 0; i < 1000; ++i) {
        const Vector3f o(along(random), 700.f, along(random));
        const float a = turn(random), d = away(random);
        Vector3f dir(std::cos(a) * d, -700.f + 300.f, std::sin(a) * d);
        dir = dir * (1.f / dir.length());
        list.push_back(Ray{o, dir});
    }
    return list;
}

void BM_PickCubeAtViewDistance3000(benchmark::State& state) {
    terrain();
    const std::vector<Ray> list = rays();
    CubePicker picker(*worldIndexator, CUBE);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        CubePick p;
        hits += picker.pick(list[i].origin, list[i].direction, 3000.f, p) ? 1 : 0;
        i = (i + 1) % list.size();
    }
    state.counters["zones"] = double(zoneCount());
    state.counters["hit share"] = double(hits) / double(state.iterations());
}

// One cube taken away and put back, as removeCubes and createCube do it.
void BM_RemoveAndCreateOneCube(benchmark::State& state) {
    IndexedWorld& world = terrain();
    WorldCubes cubes(*worldIndexator, CUBE);
    int x = 3, z = 5;
    const uint64_t before = WorldRegion::zoneChanges;
    for (auto _ : state) {
        const int h = heightAt(x, z) - 1;
        cubes.removeBox(Int3(x, h, z), Int3(x + 1, h + 1, z + 1));
        fillBoxWithCubes(world, Int3(x, h, z), Int3(x + 1, h + 1, z + 1), 1);
    }
    // Regions stamped for meshing per operation (removal and creation).
    state.counters["stamps per op"] =
        double(WorldRegion::zoneChanges - before) / double(state.iterations()) / 2;
    state.counters["zones"] = double(zoneCount());
}

// The companion of a game with 1 000 cubes taken here and there, against
// the reference: the world-file bytes of its changed regions, written the
// same safe way.
struct ChangedGame {
    std::string folder, companion, reference;
    size_t regions = 0, regionBytes = 0;
};
const ChangedGame& changedGame() {
    static ChangedGame game = [] {
        terrain();
        ChangedGame g;
        char dir[] = "/tmp/blockscape-bench-XXXXXX";
        g.folder = mkdtemp(dir);
        g.companion = g.folder + "/a.sav.world";
        g.reference = g.folder + "/regions.bytes";
        std::mt19937 random(5);
        std::uniform_int_distribution<int> at(-HALF, HALF - 1);
        WorldCubes cubes(*worldIndexator, CUBE);
        for (int i = 0; i < 1000; ++i) {
            const int x = at(random), z = at(random), h = heightAt(x & ~1, z & ~1) - 1;
            cubes.removeBox(Int3(x, h, z), Int3(x + 1, h + 1, z + 1));
        }
        for (const WorldRegion* r : worldIndexator->tableRegions)
            if (r->zonesEdited) {
                ++g.regions;
                for (const CubeZone& zone : r->zones) g.regionBytes += zone.fileBytes();
            }
        return g;
    }();
    return game;
}

void BM_SaveGameWith1000ChangedCubes(benchmark::State& state) {
    const ChangedGame& game = changedGame();
    IndexedWorld& world = terrain();
    const unsigned char savedGame[28] = {};
    size_t bytes = 0;
    for (auto _ : state) {
        SavedWorldContents header;
        header.savedGame = SavedWorld::identify(savedGame, sizeof(savedGame));
        header.cubesPerRegion = 16;
        header.sizeOneCube = CUBE;
        WorldFileWriter out;
        SavedWorld::write(out, world.regionGrid(), header);
        platform::replaceFile(game.companion, out.data(), out.size(), false);
        bytes = out.size();
    }
    state.counters["regions"] = double(game.regions);
    state.counters["bytes"] = double(bytes);
}

void BM_WriteTheChangedRegionsBytes(benchmark::State& state) {
    const ChangedGame& game = changedGame();
    size_t bytes = 0;
    for (auto _ : state) {
        WorldFileWriter out;
        for (const WorldRegion* r : worldIndexator->tableRegions)
            if (r->zonesEdited)
                for (const CubeZone& zone : r->zones) zone.write(out);
        platform::replaceFile(game.reference, out.data(), out.size(), false);
        bytes = out.size();
    }
    state.counters["bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_PickCubeAtViewDistance3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAndCreateOneCube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameWith1000ChangedCubes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheChangedRegionsBytes)->Unit(benchmark::kMillisecond);
