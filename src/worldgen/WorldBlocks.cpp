/*
 * Copies boxes of cubes between the world's regions and CubeBlocks. read scans every region the
 * box reaches, and within each region first its zones, then its custom objects. clear first
 * removes the box's cubes through WorldCubes, then the objects inside it, region by region. place
 * first checks canHold. It then empties either the whole box or only the boxes of the block's
 * runs. Next it fills each run with the box fill, and only then adds the block's objects.
 */
#include "worldgen/WorldBlocks.h"

#include "world/CubeZone.h"
#include "world/IndexedWorld.h"
#include "world/WorldCubes.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/CubeBoxFill.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor division, so negative cubes fall in the region below: with 16 cubes per region, cube -1
// gives region -1, where integer division would give 0.
int32_t regionOf(int64_t cube, int32_t perRegion) {
    return static_cast<int32_t>(std::floor(double(cube) / double(perRegion)));
}

// The local indices of the table's regions that the box reaches; false
// when it reaches none.
bool regionsOfBox(const WorldIndexator& grid, const Int3& low, const Int3& size, Int3& lo,
                  Int3& hi) {
    // Per axis, the box's first and last regions are shifted by the table's origin and clamped to
    // the table. Example: with an origin of 0, a table of 4, 16 cubes per region, low 70 and size
    // 10, the box lies in region 4. That gives lo 4 and hi min(4, 3) = 3, so the box misses the
    // table.
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::max(regionOf(low[a], grid.cubesPerRegion) - grid.tableRegionOrigin[a], 0);
        hi[a] = std::min(regionOf(int64_t(low[a]) + size[a] - 1, grid.cubesPerRegion) -
                             grid.tableRegionOrigin[a],
                         grid.tableRegionSize[a] - 1);
        if (lo[a] > hi[a]) return false;
    }
    return true;
}

}  // namespace

CubeBlock WorldBlocks::read(const Int3& low, const Int3& size) const {
    CubeBlock block(size);
    // An empty block returns before the grid is touched.
    if (block.empty()) return block;
    WorldIndexator& grid = world.regionGrid();
    const float s = world.getSizeOneCube();
    Int3 lo, hi;
    if (!regionsOfBox(grid, low, size, lo, hi)) return block;
    for (int32_t x = lo.x(); x <= hi.x(); ++x)
        for (int32_t y = lo.y(); y <= hi.y(); ++y)
            for (int32_t z = lo.z(); z <= hi.z(); ++z) {
                const WorldRegion* region = grid.getRegion(Int3(x, y, z));
                for (const CubeZone& zone : region->zones) {
                    if (!zone.hasValidType()) continue;
                    // The zone's cubes, clipped to the box, in block cells.
                    Int3 from, to;
                    bool inside = true;
                    for (int a = 0; a < 3 && inside; ++a) {
                        // A zone's position is its centre in world units, so dividing by the cube
                        // size gives its faces in cube coordinates. lround absorbs float error:
                        // centre 25 and size 10 with cubes of 10 give 2.0 to 3.0, which is cube 2
                        // only.
                        const double zlo = (double(zone.position[a]) - zone.size[a] * 0.5) / s;
                        const double zhi = (double(zone.position[a]) + zone.size[a] * 0.5) / s;
                        from[a] = std::max<int32_t>(int32_t(std::lround(zlo)) - low[a], 0);
                        to[a] = std::min<int32_t>(int32_t(std::lround(zhi)) - low[a], size[a]);
                        inside = from[a] < to[a];
                    }
                    if (!inside) continue;
                    for (int32_t cz = from.z(); cz < to.z(); ++cz)
                        for (int32_t cy = from.y(); cy < to.y(); ++cy)
                            for (int32_t cx = from.x(); cx < to.x(); ++cx) {
                                const Int3 c(cx, cy, cz);
                                // A cell already set keeps its type, so where zones overlap, the
                                // first zone met wins.
                                if (block.at(c) == CubeBlock::NONE) block.set(c, zone.id);
                            }
                }
                for (const CustomObject& o : region->customObjects) {
                    if (o.removalAsked) continue;
                    Vector3f offset;
                    bool inside = true;
                    for (int a = 0; a < 3 && inside; ++a) {
                        // The offset stays in fractional cube units relative to low, and the
                        // object is kept only when the offset lies within [0, size) on every axis.
                        offset[a] = o.position[a] / s - float(low[a]);
                        inside = offset[a] >= 0.f && offset[a] < float(size[a]);
                    }
                    if (inside) block.objects.push_back(CubeBlock::Object{offset, o.id});
                }
            }
    return block;
}

void WorldBlocks::clear(const Int3& low, const Int3& size) {
    WorldIndexator& grid = world.regionGrid();
    const float s = world.getSizeOneCube();
    // Cubes go first over the whole box; objects are removed afterwards, only in the regions the
    // table reaches.
    WorldCubes(grid, s).removeBox(low, low + size);
    Int3 lo, hi;
    if (!regionsOfBox(grid, low, size, lo, hi)) return;
    for (int32_t x = lo.x(); x <= hi.x(); ++x)
        for (int32_t y = lo.y(); y <= hi.y(); ++y)
            for (int32_t z = lo.z(); z <= hi.z(); ++z) {
                const Int3 local(x, y, z);
                WorldRegion* region = grid.getRegion(local);
                auto inBox = [&](const CustomObject& o) {
                    for (int a = 0; a < 3; ++a) {
                        const float c = o.position[a] / s;
                        if (c < float(low[a]) || c >= float(low[a] + size[a])) return false;
                    }
                    return true;
                };
                bool told = false;
                // Walking backwards keeps the indices not yet visited valid after removeObjectAt.
                for (size_t i = region->customObjects.size(); i-- > 0;) {
                    if (!inBox(region->customObjects[i])) continue;
                    // The grid is told once per region, before its first removal; a region with no
                    // object in the box is not told here.
                    if (!told) grid.regionWillChange(local);
                    told = true;
                    region->removeObjectAt(i);
                }
            }
}

// A non-positive size, or a box reaching past half the int32 range on any axis, is refused before
// the grid is asked. The sum is taken in 64 bits so that it cannot overflow.
bool WorldBlocks::canHold(const Int3& low, const Int3& size, std::string& why) const {
    const WorldIndexator& grid = world.regionGrid();
    Int3 rlo, rhi;
    for (int a = 0; a < 3; ++a) {
        if (size[a] <= 0 || int64_t(low[a]) + size[a] > INT32_MAX / 2 ||
            low[a] < INT32_MIN / 2) {
            why = "the box is out of the world's reach";
            return false;
        }
        rlo[a] = regionOf(low[a], grid.cubesPerRegion);
        rhi[a] = regionOf(int64_t(low[a]) + size[a] - 1, grid.cubesPerRegion);
    }
    return grid.canHoldRegions(rlo, rhi, why);
}

bool WorldBlocks::write(const CubeBlock& block, const Int3& low, std::string& why,
                        const ProgressCallback& progress) {
    return place(block, low, true, why, progress);
}

bool WorldBlocks::writeFilled(const CubeBlock& block, const Int3& low, std::string& why,
                              const ProgressCallback& progress) {
    return place(block, low, false, why, progress);
}

bool WorldBlocks::place(const CubeBlock& block, const Int3& low, bool emptyFirst,
                        std::string& why, const ProgressCallback& progress) {
    if (block.empty()) return true;
    if (!canHold(low, block.size(), why)) return false;
    // write empties the whole box, object included; writeFilled instead empties only the runs'
    // boxes below, so the block's empty cells leave the world unchanged.
    if (emptyFirst) clear(low, block.size());
    const std::vector<CubeRun> runs = blockRuns(block);
    if (!emptyFirst) {
        // Only where the block has cubes: each run's box is emptied first.
        WorldCubes cubes(world.regionGrid(), world.getSizeOneCube());
        for (const CubeRun& r : runs) cubes.removeBox(low + r.low, low + r.low + r.size);
    }
    const float s = world.getSizeOneCube();
    for (size_t i = 0; i < runs.size(); ++i) {
        const CubeRun& r = runs[i];
        // When a run fails, the runs filled before it stay in the world and no objects are added.
        if (!fillBoxWithCubes(world, low + r.low, low + r.low + r.size, r.type)) {
            why = "a piece could not be added";
            return false;
        }
        // Progress is reported at run 0 and then every 256 runs; the call after the loop always
        // reports all runs done.
        if (progress && (i % 256) == 0) progress(int64_t(i), int64_t(runs.size()));
    }
    for (const CubeBlock::Object& o : block.objects) {
        Vector3f p;
        // Offsets in cube units go back to world units by adding low and scaling by the cube size.
        for (int a = 0; a < 3; ++a) p[a] = (float(low[a]) + o.offset[a]) * s;
        world.regionGrid().addCustomObject(CustomObject(p, o.id));
    }
    if (progress) progress(int64_t(runs.size()), int64_t(runs.size()));
    return true;
}
