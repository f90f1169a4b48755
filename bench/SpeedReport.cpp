// The speed report: every figure of BENCHMARKS.md's table, measured side by
// side in one run and printed as ratios with the absolute times.
//
// It builds a terrain world the way the landscape generator's heightmap
// strips do (a smooth made-up heightmap, runs of equal height along the
// direction with fewer runs, a body of one cube type under a one-cube top
// layer of another), with the engine's own classes, then measures:
//   1. loading the world file against a plain read of the same file;
//   2. saving it against the same safe replacement of the prepared bytes;
//   3. memory per zone record against bytes per zone on disk;
//   4. meshing one region of 256 and of 1024 zones (growth exponent), and
//      the zone-by-zone hidden-face test it replaced;
//   5. quads of the whole terrain against a per-cube exposed-face count;
//   6-7. with a display, a flight across the terrain in the real program at
//      view distance 1500 and at 3000 (written into the flight's own
//      config.xml), read back from its frame log (engine CPU per frame,
//      hitches, draw calls, the picture's completeness), with mesh workers
//      and with every mesh built on the frame thread.
//   8. the far view: quads, vertex memory and making time of the coarse
//      meshes against the full ones for the whole terrain; with a display,
//      flights at view distance 1500 with and without coarse meshes to
//      6000 in turn, and the regions drawn looking straight down from 3000
//      units up with coarse meshes against full detail to 6000.
// Usage: bench_SpeedReport [--tiny] [--small-cubes] [--regions N] [--no-flight]
//                          [--keep-world FILE] [--before PROGRAM] [--far-only]
// --far-only: of the flights, only those of the far view.
// --before: also flies every flight with the mesh worker in another build of
// the game program (the code before a change), each pair in turn, and
// prints both side by side.
// --small-cubes: cubes of 4 units (regions of 64 units), 64 x 64 regions
// unless --regions says otherwise.
// (--keep-world also copies the terrain's world file to FILE, for flying it
// by hand or under a profiler).
#include "worldgen/CubeBoxFill.h"
#include "GameRandom.h"
#include "platform/Platform.h"
#include "world/CubeTypeManager.h"
#include "world/IndexedWorld.h"
#include "world/FarMesher.h"
#include "world/RegionMesher.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "BenchSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Smallest of a few runs of f in processor time of this thread: work that
// only computes is measured without what other programs on the machine take.
template <typename F>
double bestCpuMicros(int runs, F f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        int64_t t0 = platform::threadCpuMicros();
        f();
        best = std::min(best, double(platform::threadCpuMicros() - t0));
    }
    return best;
}

// Grey level 0..255 of a made-up heightmap at (u, v) in 0..1.
int grey(double u, double v) {
    double h = 0.5 + 0.22 * std::sin(u * 9.1 + 0.3) * std::cos(v * 7.3) +
               0.15 * std::sin((u + v) * 23.0) + 0.08 * std::cos(u * 41.0 - v * 37.0);
    return std::max(0, std::min(255, int(h * 255.0)));
}

struct Terrain {
    int regionsPerSide;
    float cubeSize = 10.f;  // world units per cube
    int cubesPerRegion = 16;
    int accuracy = 2;      // heightmap cell edge in cubes
    int heightFactor = 2;  // grey * factor / 10 + 1 cubes
};

// Fills one column box by the column rule: body below, one-cube top layer.
void column(IndexedWorld& world, Int3 lo, Int3 hi, int body, int top) {
    if (hi.y() > lo.y() + 1) {
        fillBoxWithCubes(world, lo, Int3(hi.x(), hi.y() - 1, hi.z()), body);
        fillBoxWithCubes(world, Int3(lo.x(), hi.y() - 1, lo.z()), hi, top);
    } else {
        fillBoxWithCubes(world, lo, hi, top);
    }
}

// One square of the terrain: heightmap cells decomposed into runs of equal
// height along z (per column) or along x (per row), whichever gives fewer.
void square(IndexedWorld& world, const Terrain& t, int sx, int sz, int body, int top,
            std::vector<int>& heights) {
    const int S = t.cubesPerRegion, o = S / t.accuracy, side = t.regionsPerSide * o;
    auto h = [&](int c, int r) {
        int gx = sx * o + c, gz = sz * o + r;
        return grey(double(gx) / side, double(gz) / side) * t.heightFactor / 10 + 1;
    };
    struct Strip {
        Int3 lo, hi;
    };
    std::vector<Strip> strips[2];
    for (int dir = 0; dir < 2; ++dir)
        for (int a = 0; a < o; ++a) {
            int start = 0;
            for (int b = 1; b <= o; ++b) {
                int c0 = dir == 0 ? a : start, r0 = dir == 0 ? start : a;
                int cb = dir == 0 ? a : b, rb = dir == 0 ? b : a;
                if (b < o && h(cb, rb) == h(c0, r0)) continue;
                int x0 = sx * S + (dir == 0 ? a : start) * t.accuracy;
                int z0 = sz * S + (dir == 0 ? start : a) * t.accuracy;
                int x1 = dir == 0 ? x0 + t.accuracy : sx * S + b * t.accuracy;
                int z1 = dir == 0 ? sz * S + b * t.accuracy : z0 + t.accuracy;
                strips[dir].push_back(Strip{Int3(x0, 0, z0), Int3(x1, h(c0, r0), z1)});
                start = b;
            }
        }
    const std::vector<Strip>& chosen = strips[0].size() < strips[1].size() ? strips[0] : strips[1];
    for (const Strip& s : chosen) column(world, s.lo, s.hi, body, top);
    for (int c = 0; c < o; ++c)
        for (int r = 0; r < o; ++r) heights.push_back(h(c, r));
}

struct WorldFigures {
    size_t zones = 0, regionsWithZones = 0;
    int maxHeight = 0;
};

WorldFigures buildTerrain(IndexedWorld& world, const Terrain& t) {
    CubeFaceNames stone{"stone.png", "stone.png", "stone.png", "stone.png", "stone.png", "stone.png"};
    CubeFaceNames grass{"grass_top.png", "dirt.png", "grass_side.png",
                        "grass_side.png", "grass_side.png", "grass_side.png"};
    int body = world.addCubeType(stone, {true, true, true}, true);
    int top = world.addCubeType(grass, {true, true, true}, true);
    WorldFigures f;
    std::vector<int> heights;
    int half = t.regionsPerSide / 2;
    for (int x = -half; x < t.regionsPerSide - half; ++x)
        for (int z = -half; z < t.regionsPerSide - half; ++z) square(world, t, x, z, body, top, heights);
    for (int hgt : heights) f.maxHeight = std::max(f.maxHeight, hgt);
    for (WorldRegion* r : worldIndexator->tableRegions) {
        f.zones += r->zones.size();
        f.regionsWithZones += !r->zones.empty();
    }
    return f;
}

// Exposed unit-cube faces of all collidable zones: a face counts when the
// cube beyond it is empty.
size_t perCubeFaces() {
    // Bounding box of everything, in cubes.
    Int3 lo(1 << 30, 1 << 30, 1 << 30), hi(-(1 << 30), -(1 << 30), -(1 << 30));
    float cube = getSizeOneCube();
    std::vector<std::pair<Int3, Int3>> boxes;
    for (WorldRegion* r : worldIndexator->tableRegions)
        for (const CubeZone& z : r->zones) {
            Int3 a, b;
            for (int k = 0; k < 3; ++k) {
                a[k] = int(std::lround((z.position[k] - z.size[k] * 0.5f) / cube));
                b[k] = int(std::lround((z.position[k] + z.size[k] * 0.5f) / cube));
                lo[k] = std::min(lo[k], a[k]);
                hi[k] = std::max(hi[k], b[k]);
            }
            boxes.push_back({a, b});
        }
    if (boxes.empty()) return 0;
    Int3 n = hi - lo + Int3(2, 2, 2);
    std::vector<uint8_t> grid(size_t(n.x()) * size_t(n.y()) * size_t(n.z()), 0);
    auto at = [&](int x, int y, int z) -> uint8_t& {
        return grid[(size_t(z) * size_t(n.y()) + size_t(y)) * size_t(n.x()) + size_t(x)];
    };
    for (const auto& b : boxes)
        for (int z = b.first.z(); z < b.second.z(); ++z)
            for (int y = b.first.y(); y < b.second.y(); ++y)
                for (int x = b.first.x(); x < b.second.x(); ++x)
                    at(x - lo.x() + 1, y - lo.y() + 1, z - lo.z() + 1) = 1;
    size_t faces = 0;
    for (int z = 1; z < n.z() - 1; ++z)
        for (int y = 1; y < n.y() - 1; ++y)
            for (int x = 1; x < n.x() - 1; ++x) {
                if (!at(x, y, z)) continue;
                faces += !at(x + 1, y, z) + !at(x - 1, y, z) + !at(x, y + 1, z) + !at(x, y - 1, z) +
                         !at(x, y, z + 1) + !at(x, y, z - 1);
            }
    return faces;
}

// Random boxes of 1 or 2 cubes per axis in one region of 16 cubes, placed
// where no other box is (as the editor fills cubes), so that a zone has a
// bounded number of neighbours whatever the count.
std::vector<CubeZone> randomRegion(int count) {
    std::vector<CubeZone> zones;
    std::vector<bool> used(16 * 16 * 16, false);
    auto cell = [](int x, int y, int z) { return size_t((z * 16 + y) * 16 + x); };
    for (int tries = 0; int(zones.size()) < count && tries < 1000000; ++tries) {
        bool unit = tries > 200000;
        int w = unit ? 1 : 1 + gameRand() % 2, h = unit ? 1 : 1 + gameRand() % 2,
            d = unit ? 1 : 1 + gameRand() % 2;
        int x = gameRand() % (17 - w), y = gameRand() % (17 - h), z = gameRand() % (17 - d);
        bool free = true;
        for (int k = z; k < z + d && free; ++k)
            for (int j = y; j < y + h && free; ++j)
                for (int i = x; i < x + w && free; ++i) free = !used[cell(i, j, k)];
        if (!free) continue;
        for (int k = z; k < z + d; ++k)
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) used[cell(i, j, k)] = true;
        zones.emplace_back(Vector3f(w * 10.f, h * 10.f, d * 10.f),
                           Vector3f((x + w * 0.5f) * 10.f, (y + h * 0.5f) * 10.f, (z + d * 0.5f) * 10.f),
                           int(zones.size() % 2));
    }
    return zones;
}

// The hidden-face test zone by zone, as regions were meshed before.
size_t pairwiseHidden(const std::vector<CubeZone>& zones) {
    size_t hidden = 0;
    const int none[6] = {0, 0, 0, 0, 0, 0};
    for (const CubeZone& z : zones) {
        CubeZoneFaces faces;
        z.computeFaces(faces, getSizeOneCube(), CubeTextureLayout(), none);
        for (int f = 0; f < 6; ++f) hidden += z.isFaceHidden(f, faces, zones);
    }
    return hidden;
}

struct LogFigures {
    int frames = 0;
    double medianCpu = 0, p99Cpu = 0, meanCpu = 0, maxCpu = 0;
    int hitches = 0;  // frames over twice the median
    double medianSwap = 0;
    long meshed = 0;
    double meanQuads = 0;
    double meanDrawn = 0, medianDrawCalls = 0, maxDrawCalls = 0, meanInView = 0;
    // The frame log's gl_us (absent in logs of programs before it) and the
    // engine's own part, cpu_us less gl_us.
    bool hasGl = false;
    double medianGl = 0, medianOwn = 0, maxOwn = 0;
    int ownHitches = 0;
    // The frame log's far_regions (absent before it): on average, and the
    // most regions drawn in full and coarse together in one frame.
    double meanFar = 0, mostDrawnWithFar = 0;
};

LogFigures readFrameLog(const std::string& path, int skipFrames) {
    LogFigures f;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<double> cpu, swap, calls, gl, own;
    double quads = 0, drawn = 0, inView = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long v[13] = {0};
        for (long& x : v) fields >> x;
        if (fields.fail() && !fields.eof()) continue;
        int read = 0;
        {
            std::istringstream count(line);
            long x;
            while (count >> x) ++read;
        }
        if (read < 11) continue;
        f.hasGl = read >= 12;
        f.meshed += v[5];
        if (v[0] < skipFrames) continue;
        const long far = read >= 13 ? v[12] : 0;
        f.meanFar += double(far);
        f.mostDrawnWithFar = std::max(f.mostDrawnWithFar, double(v[6] + far));
        cpu.push_back(double(v[1]));
        if (f.hasGl) {
            gl.push_back(double(v[11]));
            own.push_back(double(v[1] - v[11]));
        }
        swap.push_back(double(v[3]));
        quads += double(v[7]);
        drawn += double(v[6]);
        calls.push_back(double(v[8]));
        inView += double(v[10]);
    }
    f.frames = int(cpu.size());
    if (cpu.empty()) return f;
    std::vector<double> sorted = cpu;
    std::sort(sorted.begin(), sorted.end());
    f.medianCpu = sorted[sorted.size() / 2];
    f.p99Cpu = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    f.maxCpu = sorted.back();
    for (double c : cpu) {
        f.meanCpu += c / double(cpu.size());
        f.hitches += c > 2.0 * f.medianCpu;
    }
    std::sort(swap.begin(), swap.end());
    f.medianSwap = swap[swap.size() / 2];
    f.meanQuads = quads / double(cpu.size());
    f.meanFar /= double(cpu.size());
    f.meanDrawn = drawn / double(cpu.size());
    f.meanInView = inView / double(cpu.size());
    std::sort(calls.begin(), calls.end());
    f.medianDrawCalls = calls[calls.size() / 2];
    f.maxDrawCalls = calls.back();
    if (f.hasGl && gl.size() == cpu.size()) {
        std::vector<double> ownSorted = own;
        std::sort(ownSorted.begin(), ownSorted.end());
        f.medianOwn = ownSorted[ownSorted.size() / 2];
        f.maxOwn = ownSorted.back();
        for (double o : own) f.ownHitches += o > 2.0 * f.medianOwn;
        std::sort(gl.begin(), gl.end());
        f.medianGl = gl[gl.size() / 2];
    } else {
        f.hasGl = false;
    }
    return f;
}

// Runs the real program over the saved world in a copy of the game folder:
// a straight flight across the terrain, logged frame by frame.
// program: the game program to fly (empty: this build's).
bool flight(const std::string& worldFile, const std::string& threads, int frames, float span,
            int viewDistance, float cubeSize, const std::string& logPath,
            const std::string& programPath = "", bool regionBlocks = true, int farDistance = 0,
            float lookDownFrom = 0.f) {
    char dirTemplate[] = "/tmp/blockscape-flight-XXXXXX";
    std::string dir = mkdtemp(dirTemplate);
    std::string copy = "cp -r '" + std::string(BLOCKSCAPE_GAME_DIR) + "/.' '" + dir + "/' && cp '" +
                       worldFile + "' '" + dir + "/world.dat'";
    if (std::system(copy.c_str()) != 0) return false;
    // The flight's own view distance, whatever the game's settings say.
    {
        std::ifstream in(dir + "/config.xml");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The flight's view distance and the terrain's cube size.
        auto set = [&](const std::string& name, const std::string& number) {
            const std::string open = "<" + name + ">", close = "</" + name + ">";
            const size_t at = config.find(open), end = config.find(close);
            if (at != std::string::npos && end != std::string::npos)
                config.replace(at, end + close.size() - at, open + number + close);
            else
                config.insert(config.find("<double>") + 8, "\n    " + open + number + close);
        };
        set("view_distance", std::to_string(viewDistance));
        // Off unless asked for, whatever the game's settings say.
        set("far_view_distance", std::to_string(farDistance));
        set("size_one_cube", std::to_string(cubeSize));
        std::ofstream(dir + "/config.xml", std::ios::trunc) << config;
    }
    std::ofstream script(dir + "/world.lua");
    script << "function lua_onInitGame() setPlayerMovementNone() end\n"
              "function lua_onUninitGame() end\n"
              "function lua_getNbObjects() return 0 end\n"
              "frame = 0\n"
              "function lua_loop()\n"
              "  frame = frame + 1\n"
              "  local t = frame / " << frames << "\n";
    if (lookDownFrom > 0.f)
        // Held still over the middle, the camera straight above the player.
        script << "  setPlayerPosition(0, " << lookDownFrom - 60.f << ", 37)\n"
                  "  setCameraAngleAndDistance(-89, 270, 60)\n";
    else
        script << "  setPlayerPosition(" << -span / 2 << " + t * " << span << ", 700, 37)\n"
                  "  setCameraAngleAndDistance(-20, 270, 60)\n";
    script << "  clearBackground()\n"
              "  draw3DWorld()\n"
              "  if frame >= " << frames << " then quitGame() end\n"
              "end\n";
    script.close();
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("BLOCKSCAPE_MESH_THREADS", threads.c_str(), 1);
        setenv("BLOCKSCAPE_FRAME_LOG", logPath.c_str(), 1);
        if (!regionBlocks) setenv("BLOCKSCAPE_REGION_BLOCKS", "0", 1);
        setenv("BLOCKSCAPE_NO_DIALOG", "1", 1);
        if (std::getenv("ALSOFT_DRIVERS") == nullptr) setenv("ALSOFT_DRIVERS", "null", 1);
        FILE* quiet = std::freopen("/dev/null", "w", stdout);
        (void)quiet;
        std::string program = programPath.empty()
                                  ? std::string(BLOCKSCAPE_GAME_DIR) + "/../blockscape"
                                  : programPath;
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::system(("rm -rf '" + dir + "'").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void row(const char* what, const std::string& measured, const std::string& target) {
    std::printf("| %s | %s | %s |\n", what, measured.c_str(), target.c_str());
}

std::string fmt(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    Terrain terrain{32};
    bool tiny = false, fly = true, smallCubes = false, farOnly = false;
    int regions = 0;
    std::string keepWorld, before;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--tiny") tiny = true;
        if (a == "--small-cubes") smallCubes = true;
        if (a == "--no-flight") fly = false;
        if (a == "--far-only") farOnly = true;
        if (a == "--keep-world" && i + 1 < argc) keepWorld = argv[++i];
        if (a == "--before" && i + 1 < argc) before = argv[++i];
        if (a == "--regions" && i + 1 < argc) regions = std::atoi(argv[++i]);
    }
    if (smallCubes) {
        terrain.cubeSize = 4.f;
        terrain.regionsPerSide = 64;
    }
    if (regions > 0) terrain.regionsPerSide = regions;
    if (tiny) terrain.regionsPerSide = 2;
    const int runs = tiny ? 1 : 3;

    IndexedWorld* world;
    WorldFigures figures;
    {
        QuietConsole quiet;
        world = new IndexedWorld(terrain.cubeSize, terrain.cubesPerRegion);
        figures = buildTerrain(*world, terrain);
    }
    std::printf("Terrain of %d x %d regions of %d cubes of %.0f units: %zu zones in %zu non-empty "
                "regions, heights up to %d cubes\n\n",
                terrain.regionsPerSide, terrain.regionsPerSide, terrain.cubesPerRegion,
                double(terrain.cubeSize), figures.zones, figures.regionsWithZones,
                figures.maxHeight);
    std::printf("| what | measured | target |\n|---|---|---|\n");

    // 1-2. World file.
    char dirTemplate[] = "/tmp/blockscape-bench-XXXXXX";
    std::string dir = mkdtemp(dirTemplate);
    std::string file = dir + "/world.dat";
    std::string copyFile = dir + "/copy.dat";
    // Each pair is measured in turn within one loop, so that both see the
    // same machine load; the best of the runs counts. The plain read is
    // open, size, one block without zero-filling, read; the world is
    // loaded into an emptied grid (throwing the previous world away is not
    // part of reading the file).
    const int fileRuns = tiny ? 1 : 11;
    platform::FileBytes bytes;
    double save = 1e300, safeWrite = 1e300, plainRead = 1e300, load = 1e300;
    for (int i = 0; i < fileRuns; ++i) {
        QuietConsole quiet;
        int64_t t0 = platform::monotonicMicros();
        world->saveWorldTo(file);
        int64_t t1 = platform::monotonicMicros();
        platform::readWholeFile(file, bytes);
        int64_t t2 = platform::monotonicMicros();
        platform::replaceFile(copyFile, bytes.data.get(), bytes.size);
        int64_t t3 = platform::monotonicMicros();
        world->clearAllRegions();
        int64_t t4 = platform::monotonicMicros();
        world->loadWorldFrom(file);
        int64_t t5 = platform::monotonicMicros();
        save = std::min(save, double(t1 - t0));
        plainRead = std::min(plainRead, double(t2 - t1));
        safeWrite = std::min(safeWrite, double(t3 - t2));
        load = std::min(load, double(t5 - t4));
    }
    if (!keepWorld.empty()) platform::replaceFile(keepWorld, bytes.data.get(), bytes.size);
    row("world file load vs a plain read of the same file",
        fmt("%.2f x (%.1f ms vs %.1f ms, %.1f MB)", load / plainRead, load / 1000, plainRead / 1000,
            double(bytes.size) / 1e6),
        "<= 1.2 x");
    row("world file save vs the same safe write of a prepared buffer",
        fmt("%.2f x (%.1f ms vs %.1f ms)", save / safeWrite, save / 1000, safeWrite / 1000), "<= 1.5 x");

    // 3. Memory per zone.
    size_t outOfLine = 0, zones = 0;
    for (WorldRegion* r : worldIndexator->tableRegions)
        for (const CubeZone& z : r->zones) {
            ++zones;
            outOfLine += z.shadowBytes();
        }
    double diskPerZone = zones ? double(bytes.size) / double(zones) : 0;
    row("memory per zone record",
        fmt("%.0f bytes (+ %.1f bytes of shadow points on average) vs %.0f bytes on disk", double(sizeof(CubeZone)),
            zones ? double(outOfLine) / double(zones) : 0.0, diskPerZone),
        "<= 64 bytes plus its shadow points");

    // 4. Meshing growth.
    RegionMesher::Settings settings;
    {
        QuietConsole quiet;
        settings = RegionMesher::currentSettings();
    }
    double mesh[2], pair[2];
    const int sizes[2] = {256, 1024};
    for (int k = 0; k < 2; ++k) {
        std::vector<CubeZone> zonesOfRegion = randomRegion(sizes[k]);
        RegionMesher mesher;
        mesh[k] = bestCpuMicros(runs * 5, [&] { mesher.build(zonesOfRegion, settings, {}); });
        pair[k] = bestCpuMicros(runs, [&] { pairwiseHidden(zonesOfRegion); });
    }
    double exponent = std::log(mesh[1] / mesh[0]) / std::log(4.0);
    double pairExponent = std::log(pair[1] / pair[0]) / std::log(4.0);
    row("meshing one region, 256 -> 1024 zones (boxes side by side)",
        fmt("exponent %.2f (%.2f ms -> %.2f ms); zone-by-zone test alone: exponent %.2f", exponent,
            mesh[0] / 1000, mesh[1] / 1000, pairExponent) +
            fmt(" (%.1f ms at 1024)", pair[1] / 1000),
        "exponent <= 1.2");

    // 5. Quads of the terrain.
    size_t merged = 0, plain = 0, withNeighbours = 0;
    double meshAll = 0;
    {
        RegionMesher mesher;
        RegionMesher::Settings plainSettings = settings;
        plainSettings.coverAndMerge = false;
        int64_t t0 = platform::monotonicMicros();
        for (WorldRegion* r : worldIndexator->tableRegions)
            if (!r->zones.empty()) merged += mesher.build(r->zones, settings, {}).quadCount();
        meshAll = double(platform::monotonicMicros() - t0);
        // As the game meshes them: with the neighbours' cubes hiding faces.
        const Int3 size = worldIndexator->tableRegionSize;
        for (int32_t x = 0; x < size.x(); ++x)
            for (int32_t y = 0; y < size.y(); ++y)
                for (int32_t z = 0; z < size.z(); ++z) {
                    const Int3 l(x, y, z);
                    WorldRegion* r = worldIndexator->getRegion(l);
                    if (r->zones.empty()) continue;
                    withNeighbours += mesher
                                          .build(r->zones, settings, {},
                                                 worldIndexator->occludersFor(l, settings))
                                          .quadCount();
                }
        meshAll = double(platform::monotonicMicros() - t0);
        for (WorldRegion* r : worldIndexator->tableRegions)
            if (!r->zones.empty()) plain += mesher.build(r->zones, plainSettings, {}).quadCount();
    }
    size_t perCube = perCubeFaces();
    row("quads for the terrain vs a per-cube exposed-face mesher",
        fmt("1 : %.2f (%.0f vs %.0f; one quad per visible zone face: %.0f)",
            double(perCube) / double(std::max<size_t>(withNeighbours, 1)), double(withNeighbours),
            double(perCube), double(plain)) +
            fmt("; faces against neighbouring regions kept: %.0f, 1 : %.2f", double(merged),
                double(perCube) / double(std::max<size_t>(merged, 1))) +
            fmt("; all %.0f regions meshed in %.0f ms", double(figures.regionsWithZones), meshAll / 1000),
        "<= 1 : 10");

    // 8. The far view, without a window: the coarse meshes of the whole
    // terrain against the full ones as drawn (neighbours hiding faces); the
    // making times include finding the neighbours' cubes, as the frame
    // thread does before handing a job to the workers.
    {
        const int32_t cellCubes = FarMesher::cellCubesFor(terrain.cubesPerRegion);
        RegionMesher::Settings farSettings = settings;
        farSettings.sizeOneCube = terrain.cubeSize;
        size_t coarseQuads = 0, regionsMeshed = 0;
        double coarseTime = 1e300, fullTime = 1e300;
        RegionMesher mesher;
        const Int3 size = worldIndexator->tableRegionSize;
        for (int run = 0; run < runs; ++run) {
            coarseQuads = regionsMeshed = 0;
            double coarse = 0, full = 0;
            for (int32_t x = 0; x < size.x(); ++x)
                for (int32_t y = 0; y < size.y(); ++y)
                    for (int32_t z = 0; z < size.z(); ++z) {
                        const Int3 l(x, y, z);
                        WorldRegion* r = worldIndexator->getRegion(l);
                        if (r->zones.empty()) continue;
                        const Int3 a = l + worldIndexator->tableRegionOrigin;
                        const Vector3f lo(float(a.x()) * worldIndexator->sizeOneRegion,
                                          float(a.y()) * worldIndexator->sizeOneRegion,
                                          float(a.z()) * worldIndexator->sizeOneRegion);
                        int64_t t0 = platform::threadCpuMicros();
                        // As the game makes them: border faces hidden by the
                        // neighbours' cubes.
                        coarseQuads += FarMesher::build(r->zones, farSettings, lo, terrain.cubesPerRegion,
                                                        cellCubes, worldIndexator->occludersFor(l, settings))
                                           .quadCount();
                        int64_t t1 = platform::threadCpuMicros();
                        mesher.build(r->zones, settings, {}, worldIndexator->occludersFor(l, settings));
                        int64_t t2 = platform::threadCpuMicros();
                        coarse += double(t1 - t0);
                        full += double(t2 - t1);
                        ++regionsMeshed;
                    }
            coarseTime = std::min(coarseTime, coarse);
            fullTime = std::min(fullTime, full);
        }
        // Each quad is four vertices of a position (3 floats) and texture
        // coordinates (2 floats) in the pool.
        const double bytesPerQuad = 4.0 * 5.0 * 4.0;
        row("quads of the coarse meshes vs the full meshes, whole terrain",
            fmt("1 : %.1f (%.0f vs %.0f)", double(withNeighbours) / double(std::max<size_t>(coarseQuads, 1)),
                double(coarseQuads), double(withNeighbours)),
            "");
        row("pool memory of the whole terrain's meshes, full alone vs full and coarse",
            fmt("%.1f MB vs %.1f MB (+%.1f%%; vertices only, pages of 65 536 vertices per texture add at most one page each)",
                double(withNeighbours) * bytesPerQuad / 1e6,
                double(withNeighbours + coarseQuads) * bytesPerQuad / 1e6,
                100.0 * double(coarseQuads) / double(std::max<size_t>(withNeighbours, 1))),
            "");
        row("making a region's coarse mesh again after an edit (worker thread) vs its full mesh",
            fmt("%.1f us vs %.1f us per region on average (%.0f regions; processor time, upload not included)",
                coarseTime / double(std::max<size_t>(regionsMeshed, 1)),
                fullTime / double(std::max<size_t>(regionsMeshed, 1)), double(regionsMeshed)),
            "");
    }

    // 6-7. The flight.
    const char* display = std::getenv("DISPLAY");
    if (fly && display != nullptr && display[0] != '\0') {
        const int frames = tiny ? 40 : 400;
        const float span =
            float(terrain.regionsPerSide) * float(terrain.cubesPerRegion) * terrain.cubeSize;
        // The tiny run only shows that every row still runs: one view
        // distance and one far flight are enough for that.
        const std::vector<int> views = tiny ? std::vector<int>{1500} : std::vector<int>{1500, 3000};
        const int farPairs = tiny ? 1 : 2;
        for (int view : views) {
            if (farOnly) break;
            std::string logs[2] = {dir + "/frames-worker.tsv", dir + "/frames-single.tsv"};
            bool ok[2] = {flight(file, "1", frames, span, view, terrain.cubeSize, logs[0]),
                          flight(file, "0", frames, span, view, terrain.cubeSize, logs[1])};
            LogFigures f[2];
            for (int k = 0; k < 2; ++k) f[k] = readFrameLog(logs[k], 5);
            if (!ok[0] || !ok[1] || f[0].frames == 0 || f[1].frames == 0) {
                std::printf("| flight | the program did not run | |\n");
                return 1;
            }
            const std::string at = " at view distance " + std::to_string(view);
            if (f[0].hasGl)
                row(("engine's own part per frame (cpu_us - gl_us)" + at + ", mesh worker").c_str(),
                    fmt("%.2f ms median (gl_us %.2f ms median), worst %.1f x the median, %.0f frames",
                        f[0].medianOwn / 1000, f[0].medianGl / 1000,
                        f[0].maxOwn / std::max(1.0, f[0].medianOwn), double(f[0].ownHitches)) +
                        fmt(" over 2 x; %.2f us per region with content within the distance",
                            f[0].medianOwn / std::max(1.0, f[0].meanInView)),
                    view == 1500 ? "<= 1 ms median" : "<= 2 ms median");
            {
                // The same flight with every region walked one by one each
                // frame, beside one more with the blocks.
                const std::string logOne = dir + "/frames-one-by-one.tsv",
                                  logBlocks = dir + "/frames-blocks.tsv";
                const bool okOne = flight(file, "1", frames, span, view, terrain.cubeSize, logOne, "", false);
                const bool okBlocks = flight(file, "1", frames, span, view, terrain.cubeSize, logBlocks);
                const LogFigures o = readFrameLog(logOne, 5), k = readFrameLog(logBlocks, 5);
                if (okOne && okBlocks && o.frames > 0 && k.frames > 0 && o.hasGl && k.hasGl)
                    row(("engine's own part, regions one by one / in blocks" + at + ", mesh worker").c_str(),
                        fmt("%.2f ms / %.2f ms median (%.2f x); cpu_us %.2f ms / ", o.medianOwn / 1000,
                            k.medianOwn / 1000, k.medianOwn / std::max(1.0, o.medianOwn), o.medianCpu / 1000) +
                            fmt("%.2f ms; own part per region with content within the distance %.2f / %.2f us; ",
                                k.medianCpu / 1000, o.medianOwn / std::max(1.0, o.meanInView),
                                k.medianOwn / std::max(1.0, k.meanInView)) +
                            fmt("frames over 2 x the median own part %.0f / %.0f", o.ownHitches, k.ownHitches),
                        view == 1500 ? "<= 1 ms" : "<= 2 ms");
                else
                    std::printf("| one by one / blocks | a flight did not run | |\n");
            }
            if (!before.empty()) {
                // The same flight in the other program, beside one more of this one's.
                const std::string logBefore = dir + "/frames-before.tsv",
                                  logAfter = dir + "/frames-after.tsv";
                const bool okBefore =
                    flight(file, "1", frames, span, view, terrain.cubeSize, logBefore, before);
                const bool okAfter = flight(file, "1", frames, span, view, terrain.cubeSize, logAfter);
                const LogFigures b = readFrameLog(logBefore, 5), a = readFrameLog(logAfter, 5);
                if (okBefore && okAfter && b.frames > 0 && a.frames > 0)
                    row(("before / after, engine CPU per frame" + at + ", mesh worker").c_str(),
                        fmt("before %.2f ms, after %.2f ms median (after / before %.2f); ",
                            b.medianCpu / 1000, a.medianCpu / 1000, a.medianCpu / std::max(1.0, b.medianCpu)) +
                            fmt("per region with content within the distance: %.2f us before, %.2f us after; ",
                                b.medianCpu / std::max(1.0, b.meanInView),
                                a.medianCpu / std::max(1.0, a.meanInView)) +
                            fmt("frames over 2 x the median: %.0f before, %.0f after; ", b.hitches, a.hitches) +
                            fmt("regions drawn %.0f before, %.0f after", b.meanDrawn, a.meanDrawn),
                        "");
                else
                    std::printf("| before / after | a program did not run | |\n");
            }
            row(("engine CPU per frame" + at + " (flight, median)").c_str(),
                fmt("%.2f ms median, p99 %.1f ms, mean %.2f ms (frame-thread meshing: %.2f ms median",
                    f[0].medianCpu / 1000, f[0].p99Cpu / 1000, f[0].meanCpu / 1000,
                    f[1].medianCpu / 1000) +
                    fmt(", p99 %.1f ms); swap %.1f ms median; %.0f quads drawn on average)",
                        f[1].p99Cpu / 1000, f[0].medianSwap / 1000, f[0].meanQuads),
                view == 1500 ? "<= 2 ms median" : "<= 4 ms median");
            row(("flying" + at + ": frames whose engine CPU exceeds 2x the median").c_str(),
                fmt("%.0f of %.0f, worst %.1f x (frame-thread meshing: %.0f", f[0].hitches,
                    f[0].frames, f[0].maxCpu / std::max(1.0, f[0].medianCpu), f[1].hitches) +
                    fmt(" of %.0f, worst %.1f x); %.0f regions meshed", f[1].frames,
                        f[1].maxCpu / std::max(1.0, f[1].medianCpu), double(f[0].meshed)),
                "none");
            row(("draw calls per frame" + at).c_str(),
                fmt("%.0f median, %.0f at most (frame-thread meshing: %.0f median)",
                    f[0].medianDrawCalls, f[0].maxDrawCalls, f[1].medianDrawCalls),
                "a few hundred at most");
            row(("regions drawn flying, mesh worker vs frame-thread meshing" + at).c_str(),
                fmt("%.1f%% (%.1f vs %.1f on average; %.1f regions with content in view)",
                    100.0 * f[0].meanDrawn / std::max(1.0, f[1].meanDrawn), f[0].meanDrawn,
                    f[1].meanDrawn, f[1].meanInView),
                ">= 95%");
        }
        {
            // 8. The far view: view distance 1500 with and without coarse
            // meshes to 6000, flown in turn twice; then held still 3000
            // units above the middle looking straight down, with coarse
            // meshes against full detail to 6000.
            LogFigures with[2], without[2];
            bool ok = true;
            for (int k = 0; k < farPairs; ++k) {
                const std::string logWith = dir + "/frames-far.tsv", logWithout = dir + "/frames-near.tsv";
                ok = ok && flight(file, "1", frames, span, 1500, terrain.cubeSize, logWithout, "", true, 0);
                ok = ok && flight(file, "1", frames, span, 1500, terrain.cubeSize, logWith, "", true, 6000);
                without[k] = readFrameLog(logWithout, 5);
                with[k] = readFrameLog(logWith, 5);
            }
            if (ok && with[0].frames > 0 && without[0].frames > 0) {
                for (int k = 0; k < farPairs; ++k)
                    row(k == 0 ? "flying at view distance 1500: cpu_us with coarse meshes to 6000 / without"
                               : "the same, flown again",
                        fmt("%.2f x (%.2f ms vs %.2f ms median; engine's own part %.2f ms vs ",
                            with[k].medianCpu / std::max(1.0, without[k].medianCpu), with[k].medianCpu / 1000,
                            without[k].medianCpu / 1000, with[k].medianOwn / 1000) +
                            fmt("%.2f ms); frames over 2 x the median with them: %.0f of %.0f, worst %.1f x ",
                                without[k].medianOwn / 1000, double(with[k].hitches), double(with[k].frames),
                                with[k].maxCpu / std::max(1.0, with[k].medianCpu)) +
                            fmt("(without: %.0f, worst %.1f x); ", double(without[k].hitches),
                                without[k].maxCpu / std::max(1.0, without[k].medianCpu)) +
                            fmt("%.0f regions coarse and %.0f in full on average, %.0f quads drawn (without: %.0f)",
                                with[k].meanFar, with[k].meanDrawn, with[k].meanQuads, without[k].meanQuads),
                        "<= 1.3 x, none over 2 x");
            } else {
                std::printf("| far view flight | the program did not run | |\n");
            }
            const int stillFrames = tiny ? 40 : 150;
            const std::string logFar = dir + "/frames-down-far.tsv", logFull = dir + "/frames-down-full.tsv";
            const bool okFar = flight(file, "1", stillFrames, span, 1500, terrain.cubeSize, logFar, "", true, 6000, 3000.f);
            // Full detail meshed on the frame thread: every region it draws
            // is made in the frame that needs it, so the count is complete.
            const bool okFull = flight(file, "0", stillFrames, span, 6000, terrain.cubeSize, logFull, "", true, 0, 3000.f);
            const LogFigures down = readFrameLog(logFar, 5), full = readFrameLog(logFull, 5);
            if (okFar && okFull && down.frames > 0 && full.frames > 0)
                row("looking straight down from 3000 up: regions drawn, full to 1500 and coarse to 6000 vs full detail to 6000",
                    fmt("%.1f%% (%.0f vs %.0f at most in a frame; cpu_us %.1f ms vs ", 100.0 * down.mostDrawnWithFar /
                        std::max(1.0, full.mostDrawnWithFar), down.mostDrawnWithFar, full.mostDrawnWithFar,
                        down.medianCpu / 1000) +
                        fmt("%.1f ms median)", full.medianCpu / 1000),
                    ">= 90%");
            else
                std::printf("| far view from above | the program did not run | |\n");
        }
    } else {
        std::printf("| flight | not run (no display, or --no-flight) | |\n");
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
