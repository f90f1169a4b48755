// What the editor's selection tools cost on a terrain like the speed
// report's (regions of 16 cubes of 10 units, cells of 2 x 2 cubes, smooth
// heights, a stone body under a grass layer): copying a 64 x 32 x 64
// selection, pasting it over terrain elsewhere as one undo step, undoing
// and redoing it, turning it, and the zones and regions the paste leaves
// to mesh again. Each figure is the median of several runs, printed side
// by side so the ratios come from one run.
#include "BenchSupport.h"
#include "world/CubeBlock.h"
#include "world/UndoHistory.h"
#include "worldgen/WorldBlocks.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/CubeBoxFill.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The terrain spans cubes -128 to 127 in x and z, which is 16 regions of 16 cubes per side.
constexpr int HALF = 128;  // cubes from the middle to the edge

// Three waves around 26 cubes give the height: at (0, 0) it is 26 + 0 + 10 + 0 = 36. It is clamped
// to at least 2 so that the body and the top layer each get at least one cube.
int heightAt(int cx, int cz) {
    const int h = int(26 + 12 * std::sin(cx / 23.0) + 10 * std::cos(cz / 17.0) +
                      4 * std::sin((cx + cz) / 7.0));
    return h < 2 ? 2 : h;
}

// The optional setup runs untimed before each timed body. The times are sorted and the middle one
// is taken, so with 5 runs the third smallest counts; with an even count the upper middle is used.
double medianMs(int runs, const std::function<void()>& setup, const std::function<void()>& body) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (setup) setup();
        const auto t0 = std::chrono::steady_clock::now();
        body();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                         .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Zones of the regions the box reaches.
size_t zonesAround(const Int3& low, const Int3& size) {
    const int per = worldIndexator->cubesPerRegion;
    // Floor division sends negative cubes to negative regions, so cube -1 is in region -1, where
    // plain integer division would give region 0.
    auto region = [per](int c) { return int(std::floor(double(c) / per)); };
    size_t n = 0;
    // The region range is inclusive: a box from 0 of size 64 reaches regions 0 to 3.
    for (int x = region(low.x()); x <= region(low.x() + size.x() - 1); ++x)
        for (int y = region(low.y()); y <= region(low.y() + size.y() - 1); ++y)
            for (int z = region(low.z()); z <= region(low.z() + size.z() - 1); ++z) {
                const Int3 local = Int3(x, y, z) - worldIndexator->tableRegionOrigin;
                // Regions outside the table hold no zones and are skipped.
                if (worldIndexator->isInsideTable(local))
                    n += worldIndexator->getRegion(local)->zones.size();
            }
    return n;
}

}  // namespace

int main() {
    QuietConsole quiet;
    IndexedWorld world(10.f, 16);
    for (int t = 0; t < 2; ++t)
        world.addCubeType({"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"},
                          {true, true, true}, true);
    for (int x = -HALF; x < HALF; x += 2)
        for (int z = -HALF; z < HALF; z += 2) {
            const int h = heightAt(x, z);
            // The body fills y from 0 to h - 1 with type 0, and one layer from h - 1 to h gets
            // type 1.
            fillBoxWithCubes(world, Int3(x, 0, z), Int3(x + 2, h - 1, z + 2), 0);
            fillBoxWithCubes(world, Int3(x, h - 1, z), Int3(x + 2, h, z + 2), 1);
        }
    UndoHistory history(*worldIndexator);
    WorldBlocks blocks(world);
    // The paste target, cubes -100 to -37 in x and -90 to -27 in z, lies inside the terrain and
    // away from the source.
    const Int3 from(0, 0, 0), size(64, 32, 64), to(-100, 0, -90);

    CubeBlock block;
    const double copyMs = medianMs(5, nullptr, [&] { block = blocks.read(from, size); });
    const double turnMs = medianMs(5, nullptr, [&] { (void)block.turned(); });
    const size_t sourceZones = zonesAround(from, size);
    const size_t zonesBefore = zonesAround(to, size);

    std::string why;
    uint64_t stampBefore = 0;
    const double pasteMs = medianMs(
        5,
        [&] {
            // Undoing the previous paste means every timed paste writes over the same original
            // terrain. Reading the change counter after the undo means only the timed paste's
            // changes count as stamped.
            if (history.undoCount() > 0) history.undo();
            stampBefore = WorldRegion::zoneChanges;
        },
        [&] {
            history.beginStep("paste");
            // The failure reason in why is not checked.
            blocks.write(block, to, why);
            history.endStep();
        });
    const size_t zonesAfter = zonesAround(to, size);
    int stamped = 0, toMesh = 0;
    const Int3 n = worldIndexator->tableRegionSize;
    auto changed = [&](int x, int y, int z) {
        // Indices outside the table count as unchanged, which lets the neighbour loop below run
        // off the edges.
        if (x < 0 || y < 0 || z < 0 || x >= n.x() || y >= n.y() || z >= n.z()) return false;
        // A region changed in the last paste when its stamp passed the counter read before it.
        return worldIndexator->getRegion(Int3(x, y, z))->zonesStamp > stampBefore;
    };
    for (int x = 0; x < n.x(); ++x)
        for (int y = 0; y < n.y(); ++y)
            for (int z = 0; z < n.z(); ++z) {
                stamped += changed(x, y, z);
                bool near = false;
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dz = -1; dz <= 1 && !near; ++dz) near = changed(x + dx, y + dy, z + dz);
                toMesh += near;
            }
    // The redo in the setup gives each timed undo a paste to remove. On the first run nothing is
    // redoable, because the last paste is still applied.
    const double undoMs = medianMs(5, [&] { if (history.redoCount() > 0) history.redo(); },
                                   [&] { history.undo(); });
    // Mirrors the undo timing: the setup undoes, so each timed redo has a step to reapply. On the
    // first run the undo loop has already left the paste undone.
    const double redoMs = medianMs(5, [&] { if (history.undoCount() > 0) history.undo(); },
                                   [&] { history.redo(); });
    size_t regions = worldIndexator->tableRegions.size();

    std::FILE* out = stdout;
    // The first count is every cell of the selection box; the second is the cells holding a cube.
    std::fprintf(out, "selection %d x %d x %d = %lld cubes, %lld filled\n", size.x(), size.y(),
                 size.z(), (long long)block.cellCount(), (long long)block.cubeCount());
    std::fprintf(out, "copy %.2f ms, turn %.2f ms\n", copyMs, turnMs);
    std::fprintf(out, "paste %.2f ms, undo %.2f ms (%.2f x the paste), redo %.2f ms\n", pasteMs,
                 undoMs, undoMs / pasteMs, redoMs);
    std::fprintf(out, "zones in the regions reached: source %zu; target before %zu, after %zu\n",
                 sourceZones, zonesBefore, zonesAfter);
    std::fprintf(out, "regions changed %d, to mesh again with their neighbours %d, of %zu\n",
                 stamped, toMesh, regions);
    return 0;
}
